// The half-cell grid the new styles sew on, and the shortest stitch each style makes there.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "stitches/StitchGraph.h"

namespace moraveen {
namespace {

// A square cell: cw and ch take the cell size, hw and hh the offset of its centre from the
// top-left corner.
CellMetrics Metrics(std::int32_t cell, std::int32_t half) {
  CellMetrics m;
  m.cw = m.ch = cell;
  m.hw = m.hh = half;
  return m;
}

struct GridCase {
  const char* name;
  std::int32_t cell, half;
  std::int32_t i, j;
  TPoint expected;
};

class HalfGridPointTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(HalfGridPointTest, LiesOnCornersCentresAndMidpoints) {
  const GridCase& c = GetParam();
  // An even index 2k is the corner k × cell, and an odd index 2k+1 is k × cell + half. With cell
  // 25 and half 13, i = 3 gives 25 + 13 = 38 and j = 5 gives 50 + 13 = 63.
  EXPECT_EQ(HalfGridPoint(Metrics(c.cell, c.half), c.i, c.j), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, HalfGridPointTest,
    ::testing::Values(GridCase{"origin_is_a_corner", 30, 15, 0, 0, {0, 0}},
                      GridCase{"first_centre_of_3mm_cells", 30, 15, 1, 1, {15, 15}},
                      GridCase{"midpoint_of_a_top_edge", 30, 15, 3, 4, {45, 60}},
                      GridCase{"odd_cell_centre_is_rounded_up_past_halfway", 25, 13, 3, 1, {38, 13}},
                      GridCase{"odd_cell_corner_stays_on_the_cell_grid", 25, 13, 4, 5, {50, 63}},
                      GridCase{"corner_on_the_top_row", 25, 13, 2, 0, {25, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShortestCase {
  const char* name;
  StitchStyle style;
  std::int32_t cell, half;
  double millimetres;
};

class ShortestStitchTest : public ::testing::TestWithParam<ShortestCase> {};

TEST_P(ShortestStitchTest, IsTheShortestKindTheStyleSews) {
  const ShortestCase& c = GetParam();
  // The results are in millimetres, from units of 0.1 mm. A cross half-leg from the corner to the
  // centre at (15, 15) is √450 ≈ 21.21 units, or 2.1213 mm. With cell 15 and half 8, the short
  // side is 7, so the result is 7√2 ≈ 0.98995. Double matches the smaller of its upright and cross
  // values.
  EXPECT_NEAR(ShortestStyleStitchMm(c.style, Metrics(c.cell, c.half)), c.millimetres, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ShortestStitchTest,
    ::testing::Values(ShortestCase{"cross_3mm_half_leg", StitchStyle::Cross, 30, 15, 2.1213203},
                      ShortestCase{"upright_3mm_half_bar", StitchStyle::Upright, 30, 15, 1.5},
                      ShortestCase{"double_3mm_takes_the_upright_half", StitchStyle::Double, 30, 15, 1.5},
                      ShortestCase{"cross_hand_3mm_full_leg", StitchStyle::CrossHand, 30, 15, 4.2426407},
                      ShortestCase{"half_3mm_full_leg", StitchStyle::Half, 30, 15, 4.2426407},
                      // 18 count: the centre sits 8 from the top left, 7 from the bottom right.
                      ShortestCase{"cross_18_count_takes_the_short_side", StitchStyle::Cross, 15, 8,
                                   0.98994949},
                      ShortestCase{"upright_18_count_short_side", StitchStyle::Upright, 15, 8, 0.7},
                      ShortestCase{"double_18_count", StitchStyle::Double, 15, 8, 0.7},
                      ShortestCase{"cross_hand_18_count", StitchStyle::CrossHand, 15, 8, 2.1213203},
                      ShortestCase{"half_18_count", StitchStyle::Half, 15, 8, 2.1213203},
                      ShortestCase{"cross_2_5mm_short_side", StitchStyle::Cross, 25, 13, 1.6970563},
                      ShortestCase{"upright_2_5mm_short_side", StitchStyle::Upright, 25, 13, 1.2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShortestStyleStitch, AsSetIsNotLimitedByTheGrid) {
  // The as-set style sews cell by cell, so the half-grid sets no lower bound and the result is
  // infinity.
  EXPECT_EQ(ShortestStyleStitchMm(StitchStyle::AsSet, Metrics(30, 15)),
            std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace moraveen
