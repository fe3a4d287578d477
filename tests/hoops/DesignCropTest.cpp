#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "hoops/DesignCrop.h"
#include "support/InMemoryDesign.h"

namespace moraveen {
namespace {

using test::DesignCell;
using test::InMemoryDesign;

TBackStitch Back(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return {{x1, y1}, {x2, y2}, 0x000000, 0};
}

TEST(DesignCrop, CropRenumbersFromTheTopLeftCell) {
  const xkvFile design = InMemoryDesign(4, 3, {0xFF0000, 0x00FF00},
                                        {{1, 1, 0}, {2, 1, 1}, {3, 2, 0}, {0, 0, 1}}, {Back(2, 2, 4, 4)});
  const xkvFile part = CropDesign(design, {1, 1, 4, 3}, {Back(2, 2, 4, 4)});
  ASSERT_EQ(part.Pixels.width(), 3);
  ASSERT_EQ(part.Pixels.height(), 2);
  EXPECT_EQ(part.Pixels.at(0, 0), 0);
  EXPECT_EQ(part.Pixels.at(1, 0), 1);
  EXPECT_EQ(part.Pixels.at(2, 1), 0);
  EXPECT_EQ(part.Pixels.at(2, 0), -1);
  EXPECT_EQ(part.Colors.size(), 2u);
  ASSERT_EQ(part.BackStitches.size(), 1u);
  EXPECT_EQ(part.BackStitches[0].FromPoint, (TPoint{0, 0}));
  EXPECT_EQ(part.BackStitches[0].ToPoint, (TPoint{2, 2}));
}

TEST(DesignCrop, StitchedCellsSpanEveryCellWithAColourOfTheTable) {
  struct Case {
    const char* name;
    std::vector<DesignCell> cells;
    std::optional<CellRect> stitched;
  };
  const std::vector<Case> cases = {
      {"no cell", {}, std::nullopt},
      {"only a number the table does not have", {{2, 2, 7}}, std::nullopt},
      {"one cell", {{2, 1, 0}}, CellRect{2, 1, 3, 2}},
      {"corners apart", {{4, 0, 1}, {0, 3, 0}}, CellRect{0, 0, 5, 4}},
      {"an unknown number outside the coloured ones", {{1, 1, 0}, {4, 3, 9}}, CellRect{1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StitchedCells(InMemoryDesign(5, 4, {0xFF0000, 0x00FF00}, c.cells)), c.stitched) << c.name;
  }
}

TEST(DesignCrop, TurnMakesTheFirstRowTheLastColumn) {
  // 3 x 2 cells: a at (0,0), b at (2,1); a back stitch along the top edge of the first cell.
  const xkvFile design =
      InMemoryDesign(3, 2, {0xFF0000, 0x00FF00}, {{0, 0, 0}, {2, 1, 1}}, {Back(0, 0, 2, 0)});
  const xkvFile turned = TurnDesign(design);
  ASSERT_EQ(turned.Pixels.width(), 2);
  ASSERT_EQ(turned.Pixels.height(), 3);
  EXPECT_EQ(turned.Pixels.at(1, 0), 0);
  EXPECT_EQ(turned.Pixels.at(0, 2), 1);
  EXPECT_EQ(turned.Pixels.at(0, 0), -1);
  ASSERT_EQ(turned.BackStitches.size(), 1u);
  // The top edge of the first cell becomes the right edge of the last column's first cell.
  EXPECT_EQ(turned.BackStitches[0].FromPoint, (TPoint{4, 0}));
  EXPECT_EQ(turned.BackStitches[0].ToPoint, (TPoint{4, 2}));
}

TEST(DesignCrop, BackStitchesAreCutWhereTheyCrossALineBetweenParts) {
  // Parts: columns from cells 0 and 2, rows from cells 0 and 1 (lines x = 4 and y = 2 in half cells).
  const std::vector<std::int32_t> columns{0, 2};
  const std::vector<std::int32_t> rows{0, 1};
  const auto parts = DealBackStitches(
      {
          Back(1, 1, 7, 1),  // across the line x = 4
          Back(0, 0, 4, 4),  // crosses y = 2 at (2, 2) and ends on the line x = 4
          Back(4, 2, 4, 4),  // on the line between the columns: sewn once, by the right part
          Back(0, 1, 6, 3),  // slanted: crosses x = 4 at y = 2.33, cut on the grid point (4, 2)
      },
      columns, rows);
  ASSERT_EQ(parts.size(), 4u);
  const auto pieces = [](std::vector<TBackStitch> list) {
    std::vector<std::pair<TPoint, TPoint>> out;
    for (const TBackStitch& s : list) out.push_back({s.FromPoint, s.ToPoint});
    return out;
  };
  using Pieces = std::vector<std::pair<TPoint, TPoint>>;
  EXPECT_EQ(pieces(parts[0]), (Pieces{{{1, 1}, {4, 1}}, {{0, 0}, {2, 2}}, {{0, 1}, {3, 2}}}));
  EXPECT_EQ(pieces(parts[1]), (Pieces{{{4, 1}, {7, 1}}}));
  EXPECT_EQ(pieces(parts[2]), (Pieces{{{2, 2}, {4, 4}}, {{3, 2}, {4, 2}}}));
  EXPECT_EQ(pieces(parts[3]), (Pieces{{{4, 2}, {4, 4}}, {{4, 2}, {6, 3}}}));
}

}  // namespace
}  // namespace moraveen
