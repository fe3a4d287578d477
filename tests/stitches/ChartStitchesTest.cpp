// The chart's stitches beyond full crosses (quarters, French knots, rhodes) and the straight
// stitches of the stitch styles, as the pattern holds them. 3 mm cells: the half-cell grid has a
// point every 15 units.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Error.h"
#include "stitches/BuildEmbPattern.h"
#include "support/InMemoryDesign.h"

namespace moraveen {
namespace {

constexpr TAlphaColor Red = 0xFFAA0000;
constexpr TAlphaColor Green = 0xFF00BB00;
constexpr TAlphaColor Blue = 0xFF0000CC;

using test::ColorListOf;
using test::InMemoryDesign;

struct Entry {
  char command;  // S stitch, J jump, C colour change, E end
  std::int32_t x, y;
};

SewingOptions AllStitches(StitchStyle style = StitchStyle::AsSet) {
  SewingOptions sewing;
  sewing.style = style;
  sewing.allStitches = true;
  return sewing;
}

SewingOptions Styled(StitchStyle style) {
  SewingOptions sewing;
  sewing.style = style;
  return sewing;
}

TTargetSettings Settings(bool backStitches = true) {
  TTargetSettings settings;
  settings.SetWidthOfCrosses(3);
  settings.SetHeightOfCrosses(3);
  settings.SetThreadThik(0.3f);
  settings.SetStitchLikeCross(true);
  settings.SetWriteBackStitches(backStitches);
  return settings;
}

std::vector<Entry> Entries(const EmbPattern& pattern) {
  std::vector<Entry> entries;
  for (std::int32_t i = 0; i < pattern.size(); ++i) {
    const std::int32_t command = pattern.getData(i);
    entries.push_back({command == STITCH         ? 'S'
                       : command == JUMP         ? 'J'
                       : command == COLOR_CHANGE ? 'C'
                                                 : 'E',
                       static_cast<std::int32_t>(pattern.getX(i)),
                       static_cast<std::int32_t>(pattern.getY(i))});
  }
  return entries;
}

std::vector<Entry> Build(const xkvFile& design, const std::vector<TAlphaColor>& listed,
                         const SewingOptions& sewing, const TTargetSettings& settings = Settings()) {
  EmbPattern pattern;
  BuildEmbPattern(pattern, "chart.pes", design, ColorListOf(listed), settings, sewing);
  return Entries(pattern);
}

// The entries from the first landing at `x`, `y` on, up to the next jump, colour change or end.
std::vector<Entry> RunAt(const std::vector<Entry>& entries, std::int32_t x, std::int32_t y) {
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i - 1].command != 'J' || entries[i].command != 'S' || entries[i].x != x || entries[i].y != y)
      continue;
    std::vector<Entry> run;
    for (std::size_t k = i; k < entries.size() && entries[k].command == 'S'; ++k) run.push_back(entries[k]);
    return run;
  }
  return {};
}

xkvFile OneKnotDesign() {
  xkvFile design = InMemoryDesign(2, 2, {Red, Green}, {{0, 0, 0}});
  design.frenchKnots.push_back({{3, 3}, Green, 0});  // the centre of cell (1, 1)
  return design;
}

TEST(ChartStitches, AKnotIsAJumpAndAClusterOfShortStitchesAroundItsPoint) {
  const std::vector<Entry> entries = Build(OneKnotDesign(), {Red}, AllStitches());
  const std::vector<Entry> knot = RunAt(entries, 45, 45);
  ASSERT_GE(knot.size(), 5u) << "a landing and at least four stitches";
  for (const Entry& e : knot) EXPECT_LE(std::hypot(e.x - 45, e.y - 45), 5.0) << "within 0.5 mm";
  int moves = 0;
  for (std::size_t k = 1; k < knot.size(); ++k)
    moves += knot[k].x != knot[k - 1].x || knot[k].y != knot[k - 1].y;
  EXPECT_GE(moves, 4);
}

TEST(ChartStitches, WithTheOptionOffTheChartsOtherStitchesAreLeftOutAsBefore) {
  xkvFile design = OneKnotDesign();
  design.QuarterStitchesPixels = CellGrid(4, 4);
  design.QuarterStitchesPixels.set(3, 0, 1);
  auto rhode = std::make_unique<TRhode>();
  rhode->color = Blue;
  rhode->stitches = {{{0, 0}, {4, 4}, Blue, 0}};
  design.Rhodes.push_back(std::move(rhode));
  const xkvFile plain = InMemoryDesign(2, 2, {Red, Green}, {{0, 0, 0}});
  const auto same = [](const std::vector<Entry>& a, const std::vector<Entry>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const Entry& p, const Entry& q) {
             return p.command == q.command && p.x == q.x && p.y == q.y;
           });
  };
  EXPECT_TRUE(same(Build(design, {Red}, {}), Build(plain, {Red}, {})));
  EXPECT_FALSE(same(Build(design, {Red}, AllStitches()), Build(plain, {Red}, {})));
}

TEST(ChartStitches, AColourOnlyQuartersUseGetsItsOwnThreadAfterTheListedOnes) {
  xkvFile design = InMemoryDesign(2, 1, {Red, Green}, {{0, 0, 0}});
  design.QuarterStitchesPixels = CellGrid(4, 2);
  design.QuarterStitchesPixels.set(2, 0, 1);  // top-left quarter of cell (1, 0)
  EmbPattern pattern;
  BuildEmbPattern(pattern, "q.pes", design, ColorListOf({Red}), Settings(), AllStitches());
  ASSERT_EQ(pattern.ThreadList.size(), 2u);
  EXPECT_EQ(pattern.ThreadList[1]->color & 0xFFFFFF, Green & 0xFFFFFF);
  // As set, the quarter is the half-leg from the centre to its corner, twice there and back.
  const std::vector<Entry> entries = Entries(pattern);
  int centreToCorner = 0;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const Entry& a = entries[i - 1];
    const Entry& b = entries[i];
    if (a.command != 'S' || b.command != 'S') continue;
    const bool leg = (a.x == 45 && a.y == 15 && b.x == 30 && b.y == 0) ||
                     (a.x == 30 && a.y == 0 && b.x == 45 && b.y == 15);
    centreToCorner += leg;
  }
  EXPECT_EQ(centreToCorner, 2);
}

TEST(ChartStitches, RhodeStitchesFollowTheColoursBackStitchesInTheirOrder) {
  xkvFile design = InMemoryDesign(3, 3, {Red}, {{0, 0, 0}}, {{{0, 6}, {6, 6}, Red, 0}});
  auto rhode = std::make_unique<TRhode>();
  rhode->color = Red;
  rhode->stitches = {{{2, 2}, {4, 4}, Red, 0}, {{4, 2}, {2, 4}, Red, 1}};
  design.Rhodes.push_back(std::move(rhode));
  const std::vector<Entry> entries = Build(design, {Red}, AllStitches(StitchStyle::Cross));
  // The sewn stitches after the colour change to the line block.
  std::vector<std::string> lines;
  bool inLines = false;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const Entry& a = entries[i - 1];
    const Entry& b = entries[i];
    inLines = inLines || a.command == 'C';
    if (inLines && a.command == 'S' && b.command == 'S')
      lines.push_back(std::to_string(a.x) + "," + std::to_string(a.y) + "-" + std::to_string(b.x) + "," +
                      std::to_string(b.y));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"0,90-90,90", "30,30-60,60", "60,30-30,60"}));
}

TEST(ChartStitches, StyledBackStitchesFollowOnWithoutTravelAndLongOnesAreCut) {
  // Two back stitches that meet, one that does not, and one 18 mm long.
  const xkvFile design = InMemoryDesign(12, 4, {Red}, {},
                                        {{{0, 0}, {2, 0}, Red, 0},
                                         {{2, 0}, {2, 2}, Red, 1},
                                         {{6, 6}, {8, 6}, Red, 2},
                                         {{0, 8}, {12, 8}, Red, 3}});
  const std::vector<Entry> entries = Build(design, {Red}, Styled(StitchStyle::Cross));
  std::string commands;
  for (const Entry& e : entries) commands += e.command;
  // The machine starts at the first line; the others are entered by a jump and a landing; the
  // 180-unit stitch is sewn in two pieces of 90.
  EXPECT_EQ(commands, "SSSJSSJSSSE");
  EXPECT_EQ(entries[8].x, 90);
  EXPECT_EQ(entries[8].y, 120);
}

// Every stitch of a style longer than 12 mm is cut into equal pieces, a cross's leg as well as a
// back stitch after the crosses. The entries up to the end: S stitch, J jump, C colour change.
struct LongStitchCase {
  const char* name;
  float cellMm;
  StitchStyle style;
  std::vector<TBackStitch> backStitches;
  std::string entries;

  friend void PrintTo(const LongStitchCase& c, std::ostream* out) { *out << c.name; }
};

class LongStitch : public ::testing::TestWithParam<LongStitchCase> {};

TEST_P(LongStitch, IsCutIntoEqualPieces) {
  const LongStitchCase& c = GetParam();
  TTargetSettings settings = Settings();
  settings.SetWidthOfCrosses(c.cellMm);
  settings.SetHeightOfCrosses(c.cellMm);
  const xkvFile design = InMemoryDesign(6, 1, {Red}, {{0, 0, 0}}, c.backStitches);
  std::string entries;
  for (const Entry& e : Build(design, {Red}, Styled(c.style), settings)) {
    if (e.command == 'E') break;
    entries += (entries.empty() ? "" : " ") + std::string(1, e.command) + std::to_string(e.x) + "," +
               std::to_string(e.y);
  }
  EXPECT_EQ(entries, c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongStitch,
    ::testing::Values(
        // The bottom leg '\', there and back: 141 units at 10 mm, 113 at 8 mm.
        LongStitchCase{"LegOfA10mmCellInTwo", 10, StitchStyle::Half, {}, "S0,0 S50,50 S100,100 S50,50 S0,0"},
        LongStitchCase{"LegOfAn8mmCellWhole", 8, StitchStyle::Half, {}, "S0,0 S80,80 S0,0"},
        // A 3 mm cell's leg, then two back stitches of one cell and one of 18 mm along the bottom.
        LongStitchCase{"BackStitchAfterShortCrosses",
                       3,
                       StitchStyle::Half,
                       {{{0, 0}, {0, 2}, Red, 0}, {{8, 0}, {8, 2}, Red, 1}, {{0, 2}, {12, 2}, Red, 2}},
                       "S0,0 S30,30 S0,0 C0,0 S0,0 S0,30 J120,0 S120,0 S120,30 J0,30 S0,30 S90,30 S180,30"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OutsideCase {
  const char* name;
  std::function<void(xkvFile&)> add;
  std::string message;
};

class ChartStitchOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(ChartStitchOutside, IsRefusedWithTheElementItsIndexAndItsPoint) {
  xkvFile design = InMemoryDesign(2, 2, {Red}, {{0, 0, 0}});
  GetParam().add(design);
  EmbPattern pattern;
  try {
    BuildEmbPattern(pattern, "x.pes", design, ColorListOf({Red}), Settings(), AllStitches());
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
  EXPECT_EQ(pattern.size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChartStitchOutside,
    ::testing::Values(OutsideCase{"KnotPastTheRightEdge",
                                  [](xkvFile& d) {
                                    d.frenchKnots.push_back({{1, 1}, Red, 0});
                                    d.frenchKnots.push_back({{5, 1}, Red, 1});
                                  },
                                  "French knot 1 at (5, 1) lies outside the design of 2 x 2 cells"},
                      OutsideCase{
                          "RhodeStitchAboveTheTop",
                          [](xkvFile& d) {
                            auto rhode = std::make_unique<TRhode>();
                            rhode->stitches = {{{0, 0}, {2, 2}, Red, 0}, {{1, 1}, {1, -1}, Red, 1}};
                            d.Rhodes.push_back(std::move(rhode));
                          },
                          "Rhode 0 stitch 1 from (1, 1) to (1, -1) lies outside the design of 2 x 2 cells"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartStitches, AStyleWhoseStitchesWouldBeUnderAMillimetreIsRefused) {
  TTargetSettings eighteenCount = Settings();
  eighteenCount.SetWidthOfCrosses(1.41f);
  eighteenCount.SetHeightOfCrosses(1.41f);
  const xkvFile design = InMemoryDesign(1, 1, {Red}, {{0, 0, 0}});
  EmbPattern pattern;
  try {
    BuildEmbPattern(pattern, "x.pes", design, ColorListOf({Red}), eighteenCount, Styled(StitchStyle::Cross));
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("stitches of 0.99 mm"), std::string::npos) << e.what();
  }
  // Corner to corner, the legs are long enough.
  EXPECT_NO_THROW(BuildEmbPattern(pattern, "x.pes", design, ColorListOf({Red}), eighteenCount,
                                  Styled(StitchStyle::CrossHand)));
}

}  // namespace
}  // namespace moraveen
