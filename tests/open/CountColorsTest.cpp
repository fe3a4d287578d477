/*
 * Runs the open's colour steps on small in-memory designs and checks what they leave behind: the
 * count for each colour, the list of symbol rows and the number of used colours. CountedDesign
 * runs the table, palette, symbol-set and counting steps in its constructor. It then copies the
 * colour table and the rows into plain structs that compare by value. Each parameterised case
 * marks cells or back stitches on the same 4 x 2 design before counting. Separate tests cover the
 * name an appended back-stitch colour gets, two colour numbers that share one screen colour, which
 * symbols are marked used, and AddColorSymbol on a list that already has rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "open/OpenDesign.h"
#include "open/OpenFixtures.h"

namespace moraveen {
namespace {

using test::Library;
using test::MakeDesign;

constexpr TAlphaColor kWhite = 0xFFFFFFFF;
constexpr TAlphaColor kRed = 0xFFFF0000;
constexpr TAlphaColor kGreen = 0xFF00FF00;
constexpr TAlphaColor kBlue = 0xFF0000FF;

// Only the fields these tests compare, with defaulted equality, so whole vectors compare element
// by element in table order.
struct Counted {
  TAlphaColor color;
  std::int32_t colorCount;
  std::int32_t backStitchesCount;
  friend bool operator==(const Counted&, const Counted&) = default;
};

struct Row {
  TAlphaColor color;
  char16_t symbol;
  friend bool operator==(const Row&, const Row&) = default;
};

// gtest finds these PrintTo overloads by argument-dependent lookup, so a failed comparison prints
// colour names and counts rather than raw bytes.
void PrintTo(const Counted& c, std::ostream* os) {
  *os << ColorHexName(c.color) << " count " << c.colorCount << " back " << c.backStitchesCount;
}
void PrintTo(const Row& r, std::ostream* os) {
  *os << ColorHexName(r.color) << " symbol U+" << std::hex << static_cast<int>(r.symbol);
}

// The open's colour steps on an in-memory design, with a library that holds only the default
// symbol set "ABCD".
struct CountedDesign {
  Library library;
  std::unique_ptr<TStitch> design;
  std::vector<TColorSymbols> list;

  explicit CountedDesign(const xkvFile& file) {
    // Symbols A to D stand for charIDs 0 to 3, so a colour with charID 2 shows 'C' and charID 9
    // falls outside the set.
    library.AddSymbolSet("standard.chr", "Standard Art Symbole", "ABCD");
    design = std::make_unique<TStitch>(library.folders);
    // The steps run in the same order as in a real open. CountColors appends its rows to `list`,
    // which starts empty here.
    BuildColorTable(*design, file);
    MergePaletteColors(*design, file);
    SelectSymbolSet(*design, file, {});
    CountColors(*design, file, list);
  }

  // The table is read in its own iteration order, which the expected vectors must follow. No case
  // expects a quarter-stitch count, not even the case that places a quarter stitch, so each colour
  // is checked for zero here.
  std::vector<Counted> Table() const {
    std::vector<Counted> counted;
    for (const auto& [color, info] : *design->Colors) {
      EXPECT_EQ(info.quarterStitchesCount, 0);
      counted.push_back({color, info.colorCount, info.backStitchesCount});
    }
    return counted;
  }
  std::vector<Row> Rows() const {
    std::vector<Row> rows;
    for (const TColorSymbols& row : list) rows.push_back({row.Color, row.Symbol});
    return rows;
  }
};

// `table` holds every colour of the table with its counts, and `rows` holds the symbol rows in
// list order. `name` becomes the test name's suffix.
struct CountCase {
  std::string name;
  std::function<void(xkvFile&)> stitch;  // on a 4 x 2 design, bg white, colours red 0, green 1, white 2
  std::vector<Counted> table;
  std::vector<Row> rows;
};

class CountColorsTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountColorsTest, CountsAndRowsFollowTheStitches) {
  // Colour numbers 0, 1 and 2 are red, green and white with charIDs 0, 1 and 2, so their symbols
  // are A, B and C.
  xkvFile file = MakeDesign(4, 2, kWhite, {{kRed, 0}, {kGreen, 1}, {kWhite, 2}});
  GetParam().stitch(file);
  const CountedDesign opened(file);

  EXPECT_EQ(opened.Table(), GetParam().table);
  EXPECT_EQ(opened.Rows(), GetParam().rows);
  // The blue case shows that a row without a symbol still counts as a used colour.
  EXPECT_EQ(opened.design->usedColors, static_cast<std::int32_t>(GetParam().rows.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Open, CountColorsTest,
    testing::Values(CountCase{"empty_design_counts_nothing",
                              [](xkvFile&) {},
                              {{kRed, 0, 0}, {kGreen, 0, 0}, {kWhite, 0, 0}},
                              {}},
                    CountCase{"full_stitches_count_one_per_cell",
                              [](xkvFile& f) {
                                // Two cells take number 0 and one cell takes number 1, which gives
                                // red 2 and green 1. The rows then follow table order, red 'A' and
                                // green 'B', while unstitched white gets no row.
                                f.Pixels.set(0, 0, 0);
                                f.Pixels.set(1, 0, 0);
                                f.Pixels.set(3, 1, 1);
                              },
                              {{kRed, 2, 0}, {kGreen, 1, 0}, {kWhite, 0, 0}},
                              {{kRed, u'A'}, {kGreen, u'B'}}},
                    CountCase{"colour_equal_to_background_is_counted",
                              [](xkvFile& f) { f.Pixels.set(2, 1, 2); },
                              {{kRed, 0, 0}, {kGreen, 0, 0}, {kWhite, 1, 0}},
                              {{kWhite, u'C'}}},
                    CountCase{"unknown_colour_numbers_never_count",
                              [](xkvFile& f) {
                                // Number 3 is one past the last colour and -7 is negative. Neither
                                // matches a colour, so nothing counts and no row appears.
                                f.Pixels.set(0, 0, 3);
                                f.Pixels.set(1, 0, -7);
                              },
                              {{kRed, 0, 0}, {kGreen, 0, 0}, {kWhite, 0, 0}},
                              {}},
                    CountCase{"quarter_stitch_only_colour_gets_no_row",
                              [](xkvFile& f) {
                                // The quarter grid is twice the cell grid in each direction (8 x 4
                                // for 4 x 2). The green quarter stitch adds nothing to green's
                                // count and gives it no row.
                                f.QuarterStitchesPixels = CellGrid(8, 4);
                                f.QuarterStitchesPixels.set(5, 2, 1);
                                f.Pixels.set(0, 0, 0);
                              },
                              {{kRed, 1, 0}, {kGreen, 0, 0}, {kWhite, 0, 0}},
                              {{kRed, u'A'}}},
                    CountCase{"back_stitches_add_one_each_to_both_counts",
                              [](xkvFile& f) {
                                f.Pixels.set(0, 0, 0);
                                // Each back stitch adds one to both colorCount and
                                // backStitchesCount. Red is 1 cell plus 2 back stitches, giving 3
                                // and 2, and green is 0 plus 1, giving 1 and 1.
                                f.BackStitches.push_back({{0, 0}, {2, 0}, kRed, 0});
                                f.BackStitches.push_back({{0, 0}, {0, 2}, kRed, 0});
                                f.BackStitches.push_back({{2, 2}, {4, 2}, kGreen, 0});
                              },
                              {{kRed, 3, 2}, {kGreen, 1, 1}, {kWhite, 0, 0}},
                              {{kRed, u'A'}, {kGreen, u'B'}}},
                    CountCase{"back_stitch_colour_missing_from_table_is_appended_without_symbol",
                              [](xkvFile& f) {
                                // Blue is not in the table, so it is appended after white with
                                // count 2 and back count 2. Its row shows a space because an
                                // appended colour has charID -1, as the next test checks.
                                f.BackStitches.push_back({{0, 0}, {2, 0}, kBlue, 0});
                                f.BackStitches.push_back({{2, 0}, {4, 0}, kBlue, 0});
                              },
                              {{kRed, 0, 0}, {kGreen, 0, 0}, {kWhite, 0, 0}, {kBlue, 2, 2}},
                              {{kBlue, u' '}}}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(Open, AppendedBackStitchColourIsNamedByItsHexValue) {
  // Colour's default charID of -1 means red has no symbol.
  xkvFile file = MakeDesign(1, 1, kWhite, {kRed});
  file.BackStitches.push_back({{0, 0}, {2, 0}, 0xFF0A0BFC, 0});
  const CountedDesign opened(file);

  // An appended colour is named "#" plus the six upper-case hex digits of its RGB: 0xFF0A0BFC
  // becomes "#0A0BFC".
  const TColorInfo* added = opened.design->Colors->find(0xFF0A0BFC);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->colorName, "#0A0BFC");
  EXPECT_EQ(added->colorID, "");
  EXPECT_EQ(added->charID, -1);
}

TEST(Open, TwoColourNumbersWithOneScreenColourShareOneRowAndOneCount) {
  // Both entries share the screen colour red, so the table holds one red entry. Its count of 2
  // covers cells of both numbers, and its row takes charID 1 ('B') rather than -1.
  xkvFile file = MakeDesign(2, 1, kWhite, {{kRed, -1}, {kRed, 1}});
  file.Pixels.set(0, 0, 0);
  file.Pixels.set(1, 0, 1);
  const CountedDesign opened(file);

  EXPECT_EQ(opened.Table(), (std::vector<Counted>{{kRed, 2, 0}}));
  EXPECT_EQ(opened.Rows(), (std::vector<Row>{{kRed, u'B'}}));
}

TEST(Open, UsedSymbolsAreMarkedAndRowsBorrowTheSetsBitmaps) {
  // Only numbers 1 (green, charID 2) and 2 (blue, charID 9) are stitched. CharsUsed marks index 2
  // alone, because unstitched red marks nothing and 9 lies outside the four-symbol set.
  xkvFile file = MakeDesign(3, 1, kWhite, {{kRed, 0}, {kGreen, 2}, {kBlue, 9}});
  file.Pixels.set(0, 0, 1);
  file.Pixels.set(1, 0, 2);
  const CountedDesign opened(file);

  const TCharacters& chars = *opened.design->chars;
  EXPECT_EQ(chars.CharsUsed, (std::vector<std::int32_t>{0, 0, 1, 0}));
  ASSERT_EQ(opened.list.size(), 2u);
  for (const TColorSymbols& row : opened.list) {
    // Even blue, whose charID is out of range, gets a bitmap. Each row points at the variant-0
    // bitmap that the symbol set holds for its colour rather than a copy of it.
    ASSERT_NE(row.SymbolBitmap, nullptr);
    EXPECT_EQ(row.SymbolBitmap, chars.dic.at(0).at(row.Color).get());
  }
  EXPECT_EQ(opened.list[1].Symbol, u' ') << "charID 9 lies outside the set";
}

TEST(Open, AddColorSymbolAddsNoSecondRowForAColour) {
  xkvFile file = MakeDesign(1, 1, kWhite, {{kRed, 0}});
  file.Pixels.set(0, 0, 0);
  CountedDesign opened(file);
  // Adding red again leaves a single row but re-points it at the current bitmap.
  AddColorSymbol(*opened.design, opened.list, kRed);
  AddColorSymbol(*opened.design, opened.list, kBlue);  // not in the table: no row, no error

  EXPECT_EQ(opened.Rows(), (std::vector<Row>{{kRed, u'A'}}));
  EXPECT_EQ(opened.list[0].SymbolBitmap, opened.design->chars->dic.at(0).at(kRed).get())
      << "the row points at the bitmap drawn last";
}

}  // namespace
}  // namespace moraveen
