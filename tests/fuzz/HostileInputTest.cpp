// Hostile designs, library files and settings taken the way the program takes them: each gives a
// clear result, or an Error naming the file and the problem; none crashes, hangs or takes memory
// out of proportion to its size.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Error.h"
#include "design/CharacterSetFile.h"
#include "design/TStitch.h"
#include "open/OpenDesign.h"
#include "open/OpenFixtures.h"
#include "output/WriteEmbFile.h"
#include "settings/uTargetCore.h"
#include "support/DesignFileBuilder.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::DesignFileBuilder;
using test::PutInt32;

std::string Hex(std::size_t offset) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%zX", offset);
  return text;
}

TTargetSettings DefaultSettings(bool backStitches = false) {
  TTargetSettings settings;
  settings.SetWidthOfCrosses(3);
  settings.SetHeightOfCrosses(3);
  settings.SetThreadThik(0.3f);
  settings.SetWriteBackStitches(backStitches);
  return settings;
}

// Opens designs through a session whose library holds the default symbol set.
class HostileDesignTest : public ::testing::Test {
 protected:
  HostileDesignTest() { library.AddSymbolSet("standard.chr", "Standard Art Symbole", "ABCDEF"); }

  void Open(const Bytes& bytes) {
    const fs::path file = library.root.Write(
        "rose.xkv", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    session.OpenDesignFile(file.string(), "");
  }

  test::Library library;
  DesignSession session{library.folders, nullptr, {}};
};

DesignFileBuilder TwoColours() {
  return DesignFileBuilder().Color("Black", "310", 0x000000, 0).Color("Red", "321", 0xFF0000, 1).Size(2, 1);
}

struct RejectedCase {
  const char* name;
  std::function<Bytes()> bytes;
  std::function<std::string()> message;
};

class RejectedDesignTest : public HostileDesignTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(RejectedDesignTest, OpenFailsNamingFileFieldAndOffset) {
  try {
    Open(GetParam().bytes());
    FAIL() << "opened";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RejectedDesignTest,
    ::testing::Values(
        RejectedCase{"string_of_10000_bytes",
                     [] {
                       Bytes b = TwoColours().Build();
                       PutInt32(b, TwoColours().OffsetOf("colour 1"), 10000);
                       return b;
                     },
                     [] {
                       return "rose.xkv: colour 1: name: string length 10000 exceeds 9999 (offset " +
                              Hex(TwoColours().OffsetOf("colour 1")) + ")";
                     }},
        RejectedCase{"more_cells_than_4096_x_4096", [] { return TwoColours().Size(4096, 4097).Build(); },
                     [] {
                       return "rose.xkv: size: 4096 x 4097 exceeds 16777216 cells (offset " +
                              Hex(TwoColours().OffsetOf("width")) + ")";
                     }},
        RejectedCase{"2_pow_31_cells_on_one_side", [] { return TwoColours().Size(0x7FFFFFFF, 1).Build(); },
                     [] {
                       return "rose.xkv: size: 2147483647 x 1 exceeds 16777216 cells (offset " +
                              Hex(TwoColours().OffsetOf("width")) + ")";
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// A count of 2^31 - 1 colours in a file that holds two: the two are read, the rest never
// allocated, and the cells beyond the end are colour 0.
TEST_F(HostileDesignTest, ColourCountOf2Pow31InAShortFileOpensWithTheColoursItHolds) {
  const DesignFileBuilder design = TwoColours().Cell(1, 0, 1);
  Bytes bytes = design.Build();
  PutInt32(bytes, design.OffsetOf("colours") + 16, 0x7FFFFFFF);
  bytes.resize(design.OffsetOf("pixels"));
  Open(bytes);
  ASSERT_EQ(session.CurrentDesignFile()->Colors.size(), 2u);
  EXPECT_EQ(session.CurrentDesignFile()->Pixels.size(), 2u);
  ASSERT_EQ(session.ColorSymbolList()->size(), 1u);
  EXPECT_EQ(session.ColorSymbolList()->at(0).Color, 0xFF000000u);
  EXPECT_EQ(session.CurrentDesign()->Colors->find(0xFF000000)->colorCount, 2);
}

// Cells hold 16-bit colour numbers, so colours beyond the first 32768 can never be used: they are
// read past, not kept, and the blocks after them are still found.
TEST_F(HostileDesignTest, ColoursNoCellCanNameAreSkipped) {
  DesignFileBuilder design = DesignFileBuilder().Size(2, 1).Cell(0, 0, 32767).Cell(1, 0, 1);
  for (int i = 0; i < 40000; ++i) design.Color("", "", static_cast<std::uint32_t>(i), 0);
  Open(design.BackStitch(0, 0, 2, 0, 39999).Build());
  EXPECT_EQ(session.CurrentDesignFile()->Colors.size(), 32768u);
  EXPECT_EQ(session.CurrentDesignFile()->Pixels.at(0, 0), 32767);
  ASSERT_EQ(session.CurrentDesignFile()->BackStitches.size(), 1u);
  EXPECT_EQ(session.ColorSymbolList()->size(), 3u);
}

// Thousands of symbol sets of one name each get the next free number.
TEST_F(HostileDesignTest, ManySymbolSetsOfOneNameAreNumberedInTurn) {
  TStitch document(LibraryFolders{});
  document.characters.emplace("Same (3)", TCharacterInfo{});
  for (int i = 0; i < 20000; ++i) LoadCharacterSetLines(document, {"Same", "", "Arial", "65"}, "same.chr");
  EXPECT_EQ(document.characters.size(), 20001u);
  for (const char* name : {"Same", "Same (1)", "Same (2)", "Same (4)", "Same (19999)", "Same (20000)"}) {
    EXPECT_TRUE(document.characters.contains(name)) << name;
  }
  EXPECT_FALSE(document.characters.contains("Same (20001)"));
}

// Every string at its limit of 9999 bytes, many times over: the design opens and converts, and
// the fixed-width text fields of the output never grow with the texts.
TEST_F(HostileDesignTest, StringsOf9999BytesRepeatedOpenAndConvertToFilesOfUsualSize) {
  const std::string longest(9999, 'x');
  DesignFileBuilder design = DesignFileBuilder()
                                 .PaletteName(longest)
                                 .CharsName(longest)
                                 .FontName(longest)
                                 .Title(longest)
                                 .Description(longest)
                                 .Characters(longest)
                                 .Text(longest, std::vector<std::string>(40, longest))
                                 .Size(40, 1);
  for (int i = 0; i < 40; ++i) {
    design.Color(longest, longest, 0x010101u * static_cast<std::uint32_t>(i), i)
        .Cell(i, 0, static_cast<std::int16_t>(i));
  }
  Open(design.Build());
  EXPECT_EQ(session.ColorSymbolList()->size(), 40u);
  EXPECT_EQ(session.CurrentDesign()->comment.size(), 40u);
  for (const std::string& extension : SupportedExtensions()) {
    const auto bytes = EncodeEmbFile("rose" + extension, *session.CurrentDesignFile(),
                                     *session.ColorSymbolList(), DefaultSettings());
    ASSERT_TRUE(bytes.has_value()) << extension;
    EXPECT_LT(bytes->size(), 100000u) << extension;
  }
}

TEST_F(HostileDesignTest, SymbolCodeBeyond16BitsStopsEveryOpenNamingFileAndLine) {
  const fs::path set = library.folders.characters / "wide.chr";
  test::WriteLines(set, {"Wide", "Wide", "Arial", "65", "65536"});
  try {
    Open(TwoColours().Build());
    FAIL() << "opened";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), set.string() + ", line 5: character code 65536 is outside 0..65535");
  }
}

// A line of a million commas has a million and one fields, so it adds no colour; it still counts
// as a line for the colours after it.
TEST_F(HostileDesignTest, PaletteLineOfAMillionCommasAddsNoColourAndCountsAsOneLine) {
  test::WriteLines(library.folders.palettes / "commas.ctb",
                   {"###Commas", "x", std::string(1000000, ','), "Black,310,0,0,0,1"});
  const TStitch document(library.folders);
  ASSERT_TRUE(document.ColorPalettes.contains("Commas"));
  const ColorTable& palette = *document.ColorPalettes.at("Commas");
  ASSERT_EQ(palette.size(), 1u);
  EXPECT_EQ(palette.find(0xFF000000)->orderID, 1);
}

struct BackStitchCase {
  const char* name;
  TPoint from, to;
  bool writeBackStitches;
  std::string message;  // empty: converted
};

class BackStitchExtentTest : public ::testing::TestWithParam<BackStitchCase> {};

// Back stitches lie on the half-cell grid, 0..2*width by 0..2*height. One far outside would make
// the PES and PEC moves toward it as long as its distance: a few bytes asking for gigabytes.
TEST_P(BackStitchExtentTest, ConversionTakesOnlyBackStitchesOnTheGrid) {
  const BackStitchCase& c = GetParam();
  xkvFile design = test::MakeDesign(2, 1, 0xFFFFFFFF, {{0xFF000000}});
  design.Pixels.set(0, 0, 0);
  design.BackStitches.push_back({{0, 0}, {4, 2}, 0xFF000000, 0});
  design.BackStitches.push_back({c.from, c.to, 0xFF000000, 0});
  const std::vector<TColorSymbols> colours{{0xFF000000, u'A', nullptr}};
  for (const std::string& extension : SupportedExtensions()) {
    SCOPED_TRACE(extension);
    try {
      const auto bytes =
          EncodeEmbFile("rose" + extension, design, colours, DefaultSettings(c.writeBackStitches));
      EXPECT_TRUE(c.message.empty()) << "converted";
      ASSERT_TRUE(bytes.has_value());
      EXPECT_LT(bytes->size(), 10000u);
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Points, BackStitchExtentTest,
    ::testing::Values(
        BackStitchCase{"corner_to_corner", {4, 0}, {0, 2}, true, ""},
        BackStitchCase{"beyond_the_right_edge",
                       {0, 0},
                       {5, 2},
                       true,
                       "Back stitch 1 from (0, 0) to (5, 2) lies outside the design of 2 x 1 cells"},
        BackStitchCase{"above_the_top",
                       {1, -1},
                       {1, 1},
                       true,
                       "Back stitch 1 from (1, -1) to (1, 1) lies outside the design of 2 x 1 cells"},
        BackStitchCase{"far_away",
                       {0, 0},
                       {140000000, 140000000},
                       true,
                       "Back stitch 1 from (0, 0) to (140000000, 140000000) lies outside the design of 2 x 1 "
                       "cells"},
        BackStitchCase{"far_away_but_not_written", {0, 0}, {140000000, 140000000}, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SettingsCase {
  const char* name;
  std::string bytes;
  std::optional<float> threadThik;  // none: the file is refused, emptied, and the defaults apply
};

class GarbageSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(GarbageSettingsTest, StartsWithTheValuesOrTheDefaultsAndTellsNobody) {
  test::TempFolder root;
  fs::create_directories(root / "Moraveen");
  root.Write("Moraveen/Config.cfg", GetParam().bytes);
  TSettingsStore store(root.path());
  ASSERT_NO_THROW(store.Start());
  if (GetParam().threadThik) {
    EXPECT_EQ(store.TargetSettings()->ThreadThik(), *GetParam().threadThik);
    EXPECT_EQ(store.TargetSettings()->WidthOfCrosses(), 0.0f);
  } else {
    EXPECT_EQ(store.TargetSettings()->ThreadThik(), 0.3f);
    EXPECT_EQ(store.TargetSettings()->WidthOfCrosses(), 3.0f);
    EXPECT_EQ(fs::file_size(root / "Moraveen/Config.cfg"), 0u);
  }
}

std::string AllBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, GarbageSettingsTest,
    ::testing::Values(SettingsCase{"empty", "", std::nullopt},
                      SettingsCase{"every_byte_value", AllBytes(), std::nullopt},
                      SettingsCase{"a_million_open_brackets", std::string(1000000, '['), std::nullopt},
                      SettingsCase{"lone_utf16_surrogates",
                                   std::string("\xFF\xFE\x00\xD8\x00\xDC\x00\xDC", 8), std::nullopt},
                      SettingsCase{"member_nested_100000_deep",
                                   "{\"note\":" + std::string(100000, '[') + std::string(100000, ']') +
                                       ",\"threadThik\":1}",
                                   1.0f},
                      SettingsCase{"utf16_with_an_odd_last_byte", std::string("\xFF\xFE{\0}\0A", 7), 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moraveen
