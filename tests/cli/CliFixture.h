#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "support/DesignFileBuilder.h"

namespace moraveen::test {

namespace fs = std::filesystem;

inline const fs::path kLibrary = fs::path(MORAVEEN_SOURCE_DIR) / "samples" / "library";

inline std::vector<std::string> WithLibrary(std::vector<std::string> args) {
  args.insert(args.end(), {"--palettes", (kLibrary / "Palettes").string(), "--symbols",
                           (kLibrary / "Characters").string()});
  return args;
}

inline std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  const std::string text = ReadWhole(file);
  return {text.begin(), text.end()};
}

// Three crosses in the top row: red, red, then blue; one blue back stitch.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { Tiny().WriteTo(design); }

  static DesignFileBuilder Tiny() {
    return DesignFileBuilder()
        .PaletteName("Moraveen Basic v1")
        .CharsName("Standard Art Symbole")
        .Size(3, 2)
        .Color("Rose Red", "321", 0xC8102E, 0)
        .Color("Royal Blue", "797", 0x13477D, 6)
        .Cell(0, 0, 0)
        .Cell(1, 0, 0)
        .Cell(2, 0, 1)
        .BackStitch(0, 4, 6, 4, 0x13477D)
        .Text("Tiny", {"three crosses"});
  }

  // Two designs called x.xkv, in the folders a (this fixture's design) and b (one black cross): written
  // into one folder, their outputs are the same file.
  void WriteDesignsOfOneOutput() const {
    fs::create_directories(scratch / "a");
    fs::create_directories(scratch / "b");
    fs::copy_file(design, scratch / "a" / "x.xkv");
    DesignFileBuilder()
        .Size(1, 1)
        .Color("Black", "310", 0x000000, 0)
        .Cell(0, 0, 0)
        .WriteTo(scratch / "b" / "x.xkv");
  }

  // A design whose palette name claims 40000 bytes: reading it fails.
  fs::path WriteBrokenDesign(const std::string& name) const {
    std::vector<std::uint8_t> hostile = DesignFileBuilder().Size(1, 1).Build();
    PutInt32(hostile, 36, 40000);  // the palette name's length
    return scratch.Write(name, std::string(hostile.begin(), hostile.end()));
  }

  TempFolder scratch;
  const fs::path design = scratch / "tiny.xkv";
};

}  // namespace moraveen::test
