#include <gtest/gtest.h>

#include "common/Error.h"
#include "hoops/SplitPlan.h"
#include "settings/uTargetCore.h"

namespace moraveen {
namespace {

TTargetSettings Crosses(float millimetres) {
  TTargetSettings settings = DefaultTargetSettings();
  settings.SetStitchLikeCross(true);
  settings.SetWidthOfCrosses(millimetres);
  settings.SetHeightOfCrosses(millimetres);
  return settings;
}

TEST(SplitPlan, SpreadsCellsEvenlyLongerRunsFirst) {
  EXPECT_EQ(EvenStarts(10, 3), (std::vector<std::int32_t>{0, 4, 7}));
  EXPECT_EQ(EvenStarts(9, 3), (std::vector<std::int32_t>{0, 3, 6}));
  EXPECT_EQ(EvenStarts(5, 1), (std::vector<std::int32_t>{0}));
}

TEST(SplitPlan, StitchedExtentOfFullCells) {
  const TTargetSettings crosses = Crosses(3);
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
    for (std::size_t k = 0; k < plan.parts.size(); ++k) {
      const CellRect& part = plan.parts[k];
      EXPECT_EQ(part.x0, plan.columnStarts[k % c.columns]);
      EXPECT_EQ(part.y0, plan.rowStarts[k / c.columns]);
      cells += static_cast<std::int64_t>(part.width()) * part.height();
    }
    EXPECT_EQ(cells, static_cast<std::int64_t>(c.width) * c.height);
    EXPECT_EQ(plan.parts.back().x1, c.width);
    EXPECT_EQ(plan.parts.back().y1, c.height);
  }
}

TEST(SplitPlan, RefusesAHoopSmallerThanACell) {
  EXPECT_THROW(PlanSplit(10, 10, Crosses(3), {2, 2}, false), Error);
  EXPECT_THROW(PlanSplit(10, 10, Crosses(3), {5, 5}, true), Error);
}

}  // namespace
}  // namespace moraveen
