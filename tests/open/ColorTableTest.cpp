/*
 * Checks how a design's colour table is built. Each screen colour gets one entry that keeps its
 * first position, and a later entry with a symbol replaces an earlier one without. Colours from a
 * matching library palette, matched by exact name, are appended after the design's own, and an
 * unknown palette name is registered with the design's colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "open/OpenDesign.h"
#include "open/OpenFixtures.h"

namespace moraveen {
namespace {

using test::Colour;
using test::Library;
using test::MakeDesign;

// Alpha is FF in the high byte, followed by red, green and blue.
constexpr TAlphaColor kWhite = 0xFFFFFFFF;
constexpr TAlphaColor kBlack = 0xFF000000;
constexpr TAlphaColor kRed = 0xFFFF0000;
constexpr TAlphaColor kGreen = 0xFF00FF00;
constexpr TAlphaColor kBlue = 0xFF0000FF;

struct TableEntry {
  TAlphaColor color;
  std::string name;
  std::int32_t charID;
  friend bool operator==(const TableEntry&, const TableEntry&) = default;
};

// Flattens the table in its own iteration order, so the expectations check order as well as
// content.
std::vector<TableEntry> Entries(const ColorTable& table) {
  std::vector<TableEntry> entries;
  for (const auto& [color, info] : table) entries.push_back({color, info.colorName, info.charID});
  return entries;
}

// gtest uses this to print a TableEntry in failure messages, showing the colour as hex.
void PrintTo(const TableEntry& e, std::ostream* os) {
  *os << ColorHexName(e.color) << " '" << e.name << "' charID " << e.charID;
}

struct BuildCase {
  std::string name;
  std::vector<Colour> colours;
  std::vector<TableEntry> expected;
};

class BuildColorTableTest : public testing::TestWithParam<BuildCase> {};

TEST_P(BuildColorTableTest, OneEntryPerScreenColourInColourNumberOrder) {
  Library library;
  TStitch design(library.folders);
  BuildColorTable(design, MakeDesign(1, 1, kWhite, GetParam().colours));
  EXPECT_EQ(Entries(*design.Colors), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Open, BuildColorTableTest,
    testing::Values(BuildCase{"distinct_colours_in_file_order",
                              {{kBlue, 0, "blue"}, {kRed, 1, "red"}, {kGreen, 2, "green"}},
                              {{kBlue, "blue", 0}, {kRed, "red", 1}, {kGreen, "green", 2}}},
                    BuildCase{"same_screen_colour_first_wins",
                              {{kRed, 4, "first"}, {kRed, 5, "second"}},
                              {{kRed, "first", 4}}},
                    BuildCase{"later_one_with_symbol_replaces_one_without_in_its_place",
                              {{kRed, -1, "no symbol"}, {kBlue, 0, "blue"}, {kRed, 3, "symbol"}},
                              {{kRed, "symbol", 3}, {kBlue, "blue", 0}}},
                    BuildCase{"later_one_without_symbol_keeps_the_first",
                              {{kRed, 2, "symbol"}, {kRed, -1, "no symbol"}},
                              {{kRed, "symbol", 2}}}),
    [](const testing::TestParamInfo<BuildCase>& info) { return info.param.name; });

TEST(Open, BuildColorTableTakesThePaletteName) {
  Library library;
  TStitch design(library.folders);
  // Plain colours are enough here, because only the palette name is checked.
  xkvFile file = MakeDesign(1, 1, 0xFF102030, {kBlue, kRed});
  file.colorsname = "Demo";
  BuildColorTable(design, file);
  EXPECT_EQ(design.colorsname(), "Demo");
}

struct MergeCase {
  std::string name;
  std::string designPalette;
  std::vector<TableEntry> expected;
};

class MergePaletteTest : public testing::TestWithParam<MergeCase> {};

TEST_P(MergePaletteTest, PaletteColoursFollowTheDesignsOwn) {
  Library library;
  library.AddPalette("demo.ctb", "Demo",
                     {"Green,g1,0,255,0,7", "Red,r1,255,0,0,8", "Junk line", "Black,310,0,0,0,9"});
  TStitch design(library.folders);
  xkvFile file = MakeDesign(1, 1, kWhite, {{kRed, 1, "design red"}, {kBlue, 2, "design blue"}});
  file.colorsname = GetParam().designPalette;
  BuildColorTable(design, file);
  MergePaletteColors(design, file);

  EXPECT_EQ(Entries(*design.Colors), GetParam().expected);
  ASSERT_TRUE(design.ColorPalettes.contains(file.colorsname));
  EXPECT_EQ(design.colorsname(), file.colorsname);
}

INSTANTIATE_TEST_SUITE_P(Open, MergePaletteTest,
                         testing::Values(MergeCase{"palette_in_library_appends_missing_colours_in_line_order",
                                                   "Demo",
                                                   {{kRed, "design red", 1},
                                                    {kBlue, "design blue", 2},
                                                    {kGreen, "Green", 7},
                                                    {kBlack, "Black", 9}}},
                                         MergeCase{"palette_names_match_with_case",
                                                   "demo",
                                                   {{kRed, "design red", 1}, {kBlue, "design blue", 2}}}),
                         [](const testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST(Open, UnknownPaletteIsRegisteredAsTheDesignsOwnColours) {
  Library library;
  TStitch design(library.folders);
  xkvFile file = MakeDesign(1, 1, kWhite, {{kRed, 1, "red"}});
  file.colorsname = "Own";
  BuildColorTable(design, file);
  MergePaletteColors(design, file);

  ASSERT_TRUE(design.ColorPalettes.contains("Own"));
  // The registered palette holds the design's own entries, with the same colour, name and charID.
  EXPECT_EQ(Entries(*design.ColorPalettes.at("Own")), (std::vector<TableEntry>{{kRed, "red", 1}}));
}

}  // namespace
}  // namespace moraveen
