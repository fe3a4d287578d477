// Every stitch of the chart reaches the file: quarters (alone, as half and three-quarter stitches,
// two colours in one cell), French knots and rhodes, read back from every format on the half-cell
// grid of 3 mm cells (a node every 1.5 mm).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "formats/FormatTable.h"
#include "output/WriteEmbFile.h"
#include "settings/uTargetCore.h"
#include "support/GridStops.h"
#include "support/InMemoryDesign.h"

namespace moraveen {
namespace {

using test::Node;
using test::Segment;
using test::SegmentOf;

constexpr TAlphaColor Red = 0xFFC8102E;
constexpr TAlphaColor Green = 0xFF05652D;
constexpr TAlphaColor Blue = 0xFF9BD3E8;    // used by quarters only
constexpr TAlphaColor Yellow = 0xFFFFD200;  // knots and a rhode only

// Cells: red at (0, 0) and (2, 1). Quarters: a lone green one in cell (4, 0); a green half stitch
// ('/') in cell (4, 2); a green three-quarter beside the red cross (2, 1), in cell (3, 1); cell
// (0, 2) holds a green and a blue half stitch crossing; blue alone in cell (6, 0).
struct Quarter {
  int qx, qy;
  TAlphaColor colour;
};
const std::vector<Quarter> kQuarters{
    {9, 0, Green},                                              // lone, top-right of cell (4, 0)
    {9, 4, Green}, {8, 5, Green},                               // half stitch in cell (4, 2)
    {6, 2, Green}, {6, 3, Green}, {7, 3, Green},                // three-quarter in cell (3, 1)
    {1, 4, Green}, {0, 5, Green}, {0, 4, Blue},  {1, 5, Blue},  // two colours in cell (0, 2)
    {12, 0, Blue},                                              // a colour of quarters only, cell (6, 0)
};
const std::vector<Node> kKnots{{11, 5}, {13, 3}};  // half-cell points
const std::vector<Segment> kRhode{SegmentOf({10, 6}, {14, 6}), SegmentOf({12, 4}, {12, 8})};

xkvFile ChartDesign() {
  xkvFile design = test::InMemoryDesign(7, 4, {Red, Green, Blue}, {{0, 0, 0}, {2, 1, 0}});
  design.QuarterStitchesPixels = CellGrid(14, 8);
  for (const Quarter& q : kQuarters)
    design.QuarterStitchesPixels.set(q.qx, q.qy, q.colour == Red ? 0 : q.colour == Green ? 1 : 2);
  for (const Node& knot : kKnots) design.frenchKnots.push_back({{knot.first, knot.second}, Yellow, 0});
  auto rhode = std::make_unique<TRhode>();
  rhode->color = Yellow;
  for (const Segment& s : kRhode)
    rhode->stitches.push_back(
        {{s.first.first, s.first.second}, {s.second.first, s.second.second}, Yellow, 0});
  design.Rhodes.push_back(std::move(rhode));
  return design;
}

TTargetSettings CrossSettings() {
  TTargetSettings settings;
  settings.SetWidthOfCrosses(3);
  settings.SetHeightOfCrosses(3);
  settings.SetThreadThik(0.3f);
  settings.SetStitchLikeCross(true);
  return settings;
}

class ChartStitchFilesTest : public ::testing::TestWithParam<StitchStyle> {
 protected:
  std::vector<std::uint8_t> Encode(const EmbFormat& format, const xkvFile& design, bool all) const {
    SewingOptions sewing;
    sewing.style = GetParam();
    sewing.allStitches = all;
    return *EncodeEmbFile("chart" + std::string(format.extension), design, test::ColorListOf({Red}),
                          CrossSettings(), nullptr, sewing);
  }
};

TEST_P(ChartStitchFilesTest, EveryQuarterKnotAndRhodeStitchIsSewnAtItsPoints) {
  const xkvFile design = ChartDesign();
  for (const EmbFormat& format : EmbFormats()) {
    SCOPED_TRACE(format.extension);
    const std::vector<test::GridStop> stops =
        test::ReadGridStops(format, Encode(format, design, true), 1.5, {0, 0});
    // Red crosses, green and blue quarters, then the yellow knots and rhode.
    ASSERT_EQ(stops.size(), 4u);
    std::map<TAlphaColor, std::map<Segment, int>> sewn;
    const TAlphaColor colours[] = {Red, Green, Blue, Yellow};
    for (std::size_t k = 0; k < stops.size(); ++k)
      for (const auto& [a, b] : stops[k].stitches) ++sewn[colours[k]][SegmentOf(a, b)];
    // Each quarter: its half-leg from the cell's centre to its corner, twice (there and back).
    for (const Quarter& q : kQuarters) {
      const Node centre{q.qx / 2 * 2 + 1, q.qy / 2 * 2 + 1};
      const Node corner{q.qx / 2 * 2 + (q.qx % 2) * 2, q.qy / 2 * 2 + (q.qy % 2) * 2};
      EXPECT_EQ(sewn[q.colour][SegmentOf(centre, corner)], 2) << q.qx << ", " << q.qy;
    }
    for (const Segment& s : kRhode) EXPECT_GE(sewn[Yellow][s], 1);
    // Each knot: a run of its own, entered by a move, every hole within 0.5 mm of its point.
    for (const Node& knot : kKnots) {
      const auto near = [&](const test::Hole& h) {
        return std::hypot(h.x - knot.first, h.y - knot.second) * 1.5 <= 0.5;
      };
      const auto& runs = stops[3].holes;
      const auto run =
          std::find_if(runs.begin(), runs.end(), [&](const auto& holes) { return near(holes.front()); });
      ASSERT_NE(run, runs.end()) << "no knot at " << knot.first << ", " << knot.second;
      EXPECT_TRUE(std::all_of(run->begin(), run->end(), near));
      EXPECT_GE(run->size(), 5u) << "a landing and at least four stitches";
    }
  }
}

TEST_P(ChartStitchFilesTest, WithoutTheOptionTheFileIsThatOfTheChartWithoutThem) {
  const xkvFile design = ChartDesign();
  const xkvFile crossesOnly = test::InMemoryDesign(7, 4, {Red, Green, Blue}, {{0, 0, 0}, {2, 1, 0}});
  for (const EmbFormat& format : EmbFormats())
    EXPECT_EQ(Encode(format, design, false), Encode(format, crossesOnly, false)) << format.extension;
}

INSTANTIATE_TEST_SUITE_P(Styles, ChartStitchFilesTest,
                         ::testing::Values(StitchStyle::AsSet, StitchStyle::Cross, StitchStyle::CrossHand),
                         [](const auto& info) {
                           std::string name(NameOf(info.param));
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace moraveen
