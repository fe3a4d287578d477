// Every file the converter writes stays byte for byte what it was: the samples and a generated
// large design, in every format, with the default settings, with crosses and back stitches, with
// the sewing options and split for a small hoop, each compared by digest with the table in
// conversion-digests.txt. A format change that is meant must update that table; the failure prints
// the new lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliFixture.h"
#include "formats/FormatTable.h"

namespace moraveen::test {
namespace {

const fs::path kDigestTable = fs::path(MORAVEEN_SOURCE_DIR) / "tests" / "cli" / "conversion-digests.txt";

// FNV-1a, 64 bits: enough to tell a changed file from the same one.
std::string DigestOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::uint64_t hash = 0xCBF29CE484222325ull;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 0x100000001B3ull;
    }
  }
  std::ostringstream text;
  text << std::hex << hash;
  return text.str();
}

// 260 x 240 cells in 36 colours: bands, diagonal stripes and scattered single cells, some empty
// cells, quarter cells along a diagonal and back stitches around blocks, so every kind of move
// (short stitches, long jumps, colour changes) is in the files.
void WriteLargeDesign(const fs::path& file) {
  constexpr std::int32_t kWidth = 260;
  constexpr std::int32_t kHeight = 240;
  constexpr std::int16_t kColours = 36;
  DesignFileBuilder builder;
  builder.PaletteName("Moraveen Basic v1").CharsName("Standard Art Symbole").Size(kWidth, kHeight);
  for (std::int16_t k = 0; k < kColours; ++k) {
    builder.Color("Colour " + std::to_string(k), std::to_string(3000 + k),
                  (0x3A5F17u * static_cast<std::uint32_t>(k + 1)) & 0xFFFFFFu, k % 10);
  }
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      const std::uint32_t mix = static_cast<std::uint32_t>(x * 7919 + y * 104729) % 97;
      if (mix == 0 || (x + 2 * y) % 113 == 0) continue;  // empty
      std::int16_t colour = static_cast<std::int16_t>((x / 23 + 3 * (y / 17)) % kColours);
      if (mix < 4) colour = static_cast<std::int16_t>(mix * 11 % kColours);               // a stray cell
      if ((x + y) % 29 < 2) colour = static_cast<std::int16_t>((x + y) / 29 % kColours);  // a stripe
      builder.Cell(x, y, colour);
    }
  }
  for (std::int32_t i = 0; i < 2 * std::min(kWidth, kHeight); i += 3) {
    builder.QuarterCell(i, i, static_cast<std::int16_t>(i % kColours));
  }
  for (std::int32_t by = 0; by + 40 <= 2 * kHeight; by += 46) {
    for (std::int32_t bx = 0; bx + 40 <= 2 * kWidth; bx += 52) {
      const std::uint32_t rgb = (0x3A5F17u * static_cast<std::uint32_t>(bx + by + 1)) & 0xFFFFFFu;
      builder.BackStitch(bx, by, bx + 40, by, rgb)
          .BackStitch(bx + 40, by, bx + 40, by + 40, rgb)
          .BackStitch(bx, by, bx + 39, by + 17, rgb);
    }
  }
  builder.Text("Large", {"generated"}).WriteTo(file);
}

class ConversionDigestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch / "designs");
    for (const char* sample : {"rose", "heart"}) {
      fs::copy_file(fs::path(MORAVEEN_SOURCE_DIR) / "samples" / (std::string(sample) + ".xkv"),
                    scratch / "designs" / (std::string(sample) + ".xkv"));
    }
    WriteLargeDesign(scratch / "designs" / "large.xkv");
    scratch.Write("stitched.json", R"({"widthofCrosses": 2.5, "heightofCrosses": 2.0, "threadThik": 0.4,)"
                                   R"( "stitchLikeCross": true, "writeBackStitches": true})");
  }

  // Converts the designs to every format with `options` into a folder of its own and records a
  // line "<case> <file> <digest>" per file written, or "<case> <format> refused".
  void ConvertAll(const std::string& name, const std::vector<std::string>& options,
                  const std::vector<std::string>& designs = {"rose", "heart", "large"}) {
    const fs::path out = scratch / name;
    fs::create_directories(out);
    for (const EmbFormat& row : EmbFormats()) {
      const std::string format(row.extension.substr(1));
      std::vector<std::string> args = {"convert"};
      for (const std::string& design : designs)
        args.push_back((scratch / "designs" / (design + ".xkv")).string());
      args.insert(args.end(), {"-f", format, "-d", out.string()});
      args.insert(args.end(), options.begin(), options.end());
      const CliResult result = RunCli(scratch, WithLibrary(args));
      if (result.status != 0) {
        actual[name + " " + format] = "refused";
        refusals += name + " " + format + ": status " + std::to_string(result.status) + ", " + result.err;
      }
    }
    for (const auto& entry : fs::directory_iterator(out)) {
      actual[name + " " + entry.path().filename().string()] = DigestOf(entry.path());
    }
  }

  TempFolder scratch;
  std::map<std::string, std::string> actual;
  std::string refusals;  // each with its status and message, to show why should a machine differ
};

TEST_F(ConversionDigestTest, every_file_is_what_it_was) {
  ConvertAll("default", {});
  ConvertAll("stitched", {"--settings", (scratch / "stitched.json").string()});
  ConvertAll("back-stitches", {"--back-stitches", "--rectangle", "--thread", "0.5"});
  ConvertAll("sewing", {"--optimize-order", "--lock-stitches", "--trim-jumps", "2"});
  ConvertAll("split", {"--hoop", "150x150", "--split", "--back-stitches"});
  ConvertAll("split-small", {"--hoop", "30x40", "--split", "--no-marks"}, {"rose"});

  std::map<std::string, std::string> expected;
  std::ifstream table(kDigestTable);
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t last = line.rfind(' ');
    expected[line.substr(0, last)] = line.substr(last + 1);
  }
  std::string changed;
  for (const auto& [key, digest] : actual) {
    if (expected[key] != digest) changed += key + " " + digest + "\n";
  }
  for (const auto& [key, digest] : expected) {
    if (!actual.contains(key)) changed += key + " is no longer written (was " + digest + ")\n";
  }
  if (!changed.empty()) {
    std::ofstream now(fs::current_path() / "conversion-digests.now.txt");
    for (const auto& [key, digest] : actual) now << key << " " << digest << "\n";
  }
  EXPECT_EQ(changed, "") << "conversions that differ from " << kDigestTable
                         << "; the whole table as it is now: conversion-digests.now.txt in the test's folder"
                         << "\nrefusals:\n"
                         << refusals;
}

}  // namespace
}  // namespace moraveen::test
