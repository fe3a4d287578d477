/*
 * Checks the split planner. It spreads cells evenly across parts, measures the stitched extent of
 * a run of cells, chooses the fewest columns and rows whose parts fit the hoop (with or without
 * alignment marks), caps a plan at 999 parts, and tells early whether a whole design could fit.
 * Each case uses square crosses built by Crosses. Every refusal is an Error whose text names the
 * options that would help.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Error.h"
#include "hoops/SplitPlan.h"
#include "settings/uTargetCore.h"

namespace moraveen {
namespace {

// Only the cross settings change, and the rest keep DefaultTargetSettings, so a fill design and a
// cross design differ in this one respect.
TTargetSettings Crosses(float millimetres) {
  TTargetSettings settings = DefaultTargetSettings();
  settings.SetStitchLikeCross(true);
  settings.SetWidthOfCrosses(millimetres);
  settings.SetHeightOfCrosses(millimetres);
  return settings;
}

TEST(SplitPlan, SpreadsCellsEvenlyLongerRunsFirst) {
  // 10 cells in 3 parts make runs of 4, 3 and 3, so the starts are 0, 4 and 7. The longer run
  // comes first.
  EXPECT_EQ(EvenStarts(10, 3), (std::vector<std::int32_t>{0, 4, 7}));
  EXPECT_EQ(EvenStarts(9, 3), (std::vector<std::int32_t>{0, 3, 6}));
  EXPECT_EQ(EvenStarts(5, 1), (std::vector<std::int32_t>{0}));
}

TEST(SplitPlan, StitchedExtentOfFullCells) {
  const TTargetSettings crosses = Crosses(3);
  // Ten 3 mm cells span 30 mm, which gives 300 units, so one unit is 0.1 mm.
  EXPECT_EQ(StitchedWidth(10, crosses), 300);
  EXPECT_EQ(StitchedHeight(10, crosses), 300);
  // A rectangle fill of 3 mm cells with 0.3 mm thread (as a float a hair above 0.3) sews 10 passes
  // 4 units apart.
  const TTargetSettings fill = DefaultTargetSettings();
  EXPECT_EQ(StitchedWidth(10, fill), 9 * 30 + 9 * 4);
  EXPECT_EQ(StitchedHeight(10, fill), 300);
}

struct PlanCase {
  std::int32_t width, height;
  Hoop hoop;
  bool marks;
  std::size_t columns, rows;
};

TEST(SplitPlan, FewestPartsThatFit) {
  // 3 mm crosses; a 100 x 100 mm hoop holds 33 columns without marks, 30 with them.
  for (const PlanCase& c : {
           PlanCase{30, 30, {100, 100}, false, 1, 1},
           PlanCase{40, 30, {100, 100}, false, 2, 1},
           PlanCase{30, 40, {100, 100}, false, 1, 2},
           PlanCase{60, 60, {100, 100}, false, 2, 2},
           PlanCase{66, 33, {100, 100}, false, 2, 1},
           PlanCase{66, 33, {100, 100}, true, 3, 2},  // marks on both sides need a second row
           PlanCase{50, 30, {180, 100}, false, 1, 1},
           PlanCase{30, 50, {180, 100}, false, 1, 1},  // fits the hoop turned
           PlanCase{600, 600, {130, 180}, true, 15, 11},
       }) {
    const SplitPlan plan = PlanSplit(c.width, c.height, Crosses(3), c.hoop, c.marks);
    EXPECT_EQ(plan.columnStarts.size(), c.columns) << c.width << " x " << c.height;
    EXPECT_EQ(plan.rowStarts.size(), c.rows) << c.width << " x " << c.height;
    ASSERT_EQ(plan.parts.size(), c.columns * c.rows);
    // Reading order, every cell once.
    std::int64_t cells = 0;
    // Part k sits in column k % columns and row k / columns, so the parts come row by row from the
    // top left.
    for (std::size_t k = 0; k < plan.parts.size(); ++k) {
      const CellRect& part = plan.parts[k];
      EXPECT_EQ(part.x0, plan.columnStarts[k % c.columns]);
      EXPECT_EQ(part.y0, plan.rowStarts[k / c.columns]);
      cells += static_cast<std::int64_t>(part.width()) * part.height();
    }
    // The cell areas add up to the whole design, and the last part ends at the far corner, so
    // parts neither overlap nor leave gaps.
    EXPECT_EQ(cells, static_cast<std::int64_t>(c.width) * c.height);
    EXPECT_EQ(plan.parts.back().x1, c.width);
    EXPECT_EQ(plan.parts.back().y1, c.height);
  }
}

TEST(SplitPlan, RefusesAHoopSmallerThanACellAndSaysWhatHelps) {
  struct Case {
    const char* name;
    Hoop hoop;
    bool marks;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"without marks",
       {2, 2},
       false,
       "Not even one cell fits the 2 x 2 mm hoop; choose a larger hoop (--hoop) or "
       "use smaller crosses (--cross-width, --cross-height)"},
      {"with marks",
       {5, 5},
       true,
       "Not even one cell with its alignment marks fits the 5 x 5 mm hoop; choose a larger hoop (--hoop), "
       "use "
       "smaller crosses (--cross-width, --cross-height), or leave out the alignment marks (--no-marks)"},
  };
  for (const Case& c : cases) {
    try {
      // A 3 mm cell is larger than a 2 mm hoop. With marks, even a 5 mm hoop is too small for one
      // cell.
      PlanSplit(10, 10, Crosses(3), c.hoop, c.marks);
      ADD_FAILURE() << c.name << ": no refusal";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
  }
}

TEST(SplitPlan, RefusesMoreThan999PartsWithTheCountAndAHint) {
  // 999 parts is the most: 27 x 37 of them, one 3 mm cell each, in a 5 x 5 mm hoop.
  EXPECT_EQ(PlanSplit(27, 37, Crosses(3), {5, 5}, false).parts.size(), 999u);
  try {
    // The planner needs 134 x 134 = 17956 parts here, and it reports that count with the grid.
    PlanSplit(400, 400, Crosses(3), {20, 20}, true);
    ADD_FAILURE() << "no refusal";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "Splitting the design for the 20 x 20 mm hoop takes 17956 parts (134 x 134), more than 999: "
                 "choose a larger hoop or smaller crosses");
  }
}

// Whether the whole design must be built to know if it fits: only when its stitched cells, first
// to last, could lie within the hoop.
TEST(SplitPlan, AWholeDesignSurelyTooLargeIsKnownFromItsCells) {
  struct Case {
    const char* name;
    CellRect cells;
    Hoop hoop;
    bool mayFit;
  };
  const std::vector<Case> cases = {
      {"one cell", {0, 0, 1, 1}, {100, 100}, true},
      {"34 columns of 3 mm: 99 mm between the first and last cross", {0, 0, 34, 1}, {100, 100}, true},
      {"35 columns: 102 mm apart", {0, 0, 35, 1}, {100, 100}, false},
      {"stitched cells away from the corner count by their span", {500, 700, 534, 701}, {100, 100}, true},
      {"too tall as it is but fits turned", {0, 0, 2, 50}, {180, 100}, true},
      {"1200 x 1200 cells", {0, 0, 1200, 1200}, {130, 180}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(MayFitWhole(c.cells, Crosses(3), c.hoop), c.mayFit) << c.name;
}

}  // namespace
}  // namespace moraveen
