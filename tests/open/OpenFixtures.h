#pragma once

// Shared by the open tests: a recording window, a throw-away library folder with palette and
// symbol-set files of our own making, and a recording preview.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "design/TStitch.h"
#include "design/xkvFile.h"
#include "open/OpenDesign.h"
#include "support/TempFolder.h"

namespace moraveen::test {

// Logs the preview calls in order.
struct RecordingPictures : IPreviewPictures {
  std::vector<std::string> calls;
  void CreatePreview(const xkvFile&) override { calls.push_back("create"); }
  void DrawPreview(const xkvFile&) override { calls.push_back("draw"); }
  void ShowPreview() override { calls.push_back("show"); }
  void ReleasePreview() override { calls.push_back("release"); }
};

// One colour of an in-memory design.
struct Colour {
  Colour(TAlphaColor color, std::int32_t charID = -1, std::string name = {})
      : color(color), charID(charID), name(std::move(name)) {}
  TAlphaColor color;
  std::int32_t charID;
  std::string name;
};

// A design of width x height empty cells with the colours numbered in the given order.
inline xkvFile MakeDesign(int width, int height, TAlphaColor bg, const std::vector<Colour>& colours) {
  xkvFile design;
  design.width = width;
  design.height = height;
  design.bg = bg;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    TColorInfo info;
    info.colorName = colours[i].name;
    info.matchColor = colours[i].color;
    info.charID = colours[i].charID;
    info.orderID = static_cast<std::int32_t>(i);
    design.Colors.push_back(info);
  }
  design.Pixels = CellGrid(width, height);
  return design;
}

inline void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

// A library with a palette folder and a symbol-set folder beside each other.
struct Library {
  TempFolder root;
  LibraryFolders folders{root / "Palettes", root / "Characters"};

  Library() {
    std::filesystem::create_directories(folders.palettes);
    std::filesystem::create_directories(folders.characters);
  }

  // `colours`: lines "name,id,r,g,b,charID" as the palette file holds them.
  void AddPalette(const std::string& file, const std::string& name, const std::vector<std::string>& colours) {
    std::vector<std::string> lines{"###" + name, "x"};
    lines.insert(lines.end(), colours.begin(), colours.end());
    WriteLines(folders.palettes / file, lines);
  }
  // `symbols`: ASCII characters, written as their codes.
  void AddSymbolSet(const std::string& file, const std::string& name, const std::string& symbols) {
    std::vector<std::string> lines{name, name, "TestSymbols,0,0"};
    for (const char symbol : symbols) lines.push_back(std::to_string(static_cast<unsigned char>(symbol)));
    WriteLines(folders.characters / file, lines);
  }
};

}  // namespace moraveen::test
