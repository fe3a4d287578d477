// The conversion's sewing options, on the pattern: the travel order keeps every cell's stitches
// and each colour's stitch points while it cuts the jumps; lock stitches and trims only add.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "stitches/BuildEmbPattern.h"
#include "stitches/CellStitcher.h"
#include "support/ChartDesign.h"
#include "support/InMemoryDesign.h"

namespace moraveen {
namespace {

// One pattern record as a command and a position; the defaulted equality compares all three fields
// exactly, so two builds must produce identical coordinates, not merely close ones.
struct Entry {
  std::int32_t command;
  double x, y;
  friend bool operator==(const Entry&, const Entry&) = default;
};

using Entries = std::vector<Entry>;

// The cells are 3 mm square, and the tests below take them as 30 pattern units wide, so a cell's
// top-left corner is 30 times its column and row.
TTargetSettings Settings(bool likeCross, float thread = 0.3f) {
  TTargetSettings s;
  s.SetWidthOfCrosses(3.0f);
  s.SetHeightOfCrosses(3.0f);
  s.SetThreadThik(thread);
  s.SetStitchLikeCross(likeCross);
  return s;
}

// Runs the whole conversion into a fresh pattern and copies every record out, with getData giving
// the command, so tests compare plain vectors instead of patterns.
Entries Build(const test::ChartDesign& chart, const TTargetSettings& settings, const SewingOptions& sewing) {
  EmbPattern pattern;
  BuildEmbPattern(pattern, "chart.pes", chart.design, chart.colorList, settings, sewing);
  Entries entries;
  for (std::int32_t i = 0; i < pattern.size(); ++i)
    entries.push_back({pattern.getData(i), pattern.getX(i), pattern.getY(i)});
  return entries;
}

std::int64_t Count(const Entries& entries, std::int32_t command) {
  return std::ranges::count_if(entries, [command](const Entry& e) { return e.command == command; });
}

// The points each colour block stitches.
std::vector<std::set<std::pair<double, double>>> StitchPointsPerBlock(const Entries& entries) {
  // The list starts with one set, so stitches before any colour change land in block 0, and each
  // COLOR_CHANGE opens the next set. Sets drop order and repeats: for S(0,0), S(30,0),
  // COLOR_CHANGE, S(0,0) the result is {{(0,0),(30,0)}, {(0,0)}}. Equal results therefore mean
  // each colour covers the same points, however often or in what order.
  std::vector<std::set<std::pair<double, double>>> blocks(1);
  for (const Entry& e : entries) {
    if (e.command == COLOR_CHANGE) blocks.emplace_back();
    if (e.command == STITCH) blocks.back().insert({e.x, e.y});
  }
  return blocks;
}

double Length(const Entry& a, const Entry& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The longest stitch after the first entry (the move from the origin is left out).
double LongestStitch(const Entries& entries) {
  // Each stitch is measured from the entry before it, whatever that entry's command, so a long
  // jump followed by a stitch on the same spot adds a length of zero.
  double longest = 0;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].command == STITCH) longest = std::max(longest, Length(entries[i - 1], entries[i]));
  }
  return longest;
}

// width, height, colors, seeds, noise and seed go to MakeChartDesign in that order; likeCross and
// thread go to Settings.
struct OrderCase {
  const char* name;
  bool likeCross;
  float thread;
  std::int32_t width, height, colors, seeds;
  double noise;
  std::uint32_t seed;
};

class TravelOrderTest : public ::testing::TestWithParam<OrderCase> {
 protected:
  // The same chart is built twice, once with default options and once with only optimizeOrder set,
  // so every test compares the travel order against the plain order.
  void SetUp() override {
    const OrderCase& c = GetParam();
    chart = test::MakeChartDesign(c.width, c.height, c.colors, c.seeds, c.noise, c.seed);
    settings = Settings(c.likeCross, c.thread);
    plain = Build(chart, settings, {});
    ordered = Build(chart, settings, {.optimizeOrder = true});
  }
  test::ChartDesign chart;
  TTargetSettings settings;
  Entries plain;
  Entries ordered;
};

TEST_P(TravelOrderTest, EachColourStitchesTheSamePoints) {
  EXPECT_EQ(StitchPointsPerBlock(ordered), StitchPointsPerBlock(plain));
  EXPECT_EQ(Count(ordered, COLOR_CHANGE), Count(plain, COLOR_CHANGE));
  // The last entry must be END on the spot of the entry before it, so the list needs at least two
  // entries.
  EXPECT_EQ(ordered.back(), (Entry{END, ordered[ordered.size() - 2].x, ordered[ordered.size() - 2].y}));
}

TEST_P(TravelOrderTest, EveryCellKeepsItsStitchesInOneBlock) {
  // Each filled cell's stitch sequence comes from CellStitches. The cell counts as kept if that
  // whole sequence appears as consecutive STITCH entries in the ordered list, either forwards or
  // reversed.
  const CellStitcher geometry(settings);
  std::vector<TPoint> points;
  // Where each block's stitch points stand in the list, to find a cell's first point quickly.
  std::map<std::pair<double, double>, std::vector<std::size_t>> at;
  for (std::size_t i = 0; i < ordered.size(); ++i)
    if (ordered[i].command == STITCH) at[{ordered[i].x, ordered[i].y}].push_back(i);
  const auto sewnFrom = [&](std::size_t i, const std::vector<TPoint>& cell) {
    // This stops a candidate start near the end of the list from reading past it.
    if (i + cell.size() > ordered.size()) return false;
    for (std::size_t k = 0; k < cell.size(); ++k) {
      const Entry& e = ordered[i + k];
      if (e.command != STITCH || e.x != cell[k].X || e.y != cell[k].Y) return false;
    }
    return true;
  };
  std::int64_t cells = 0;
  for (std::int32_t y = 0; y < chart.design.height; ++y) {
    for (std::int32_t x = 0; x < chart.design.width; ++x) {
      // Negative pixel values are empty cells with nothing to sew.
      if (chart.design.Pixels.at(x, y) < 0) continue;
      ++cells;
      geometry.CellStitches(x, y, points);
      std::vector<TPoint> reversed(points.rbegin(), points.rend());
      bool found = false;
      for (const auto& cell : {points, reversed}) {
        // Only the positions where the cell's first point was stitched are tried, and the || stops
        // calling sewnFrom once one of them matches.
        for (std::size_t i : at[{cell[0].X, cell[0].Y}]) found = found || sewnFrom(i, cell);
      }
      EXPECT_TRUE(found) << "cell " << x << ", " << y;
    }
  }
  EXPECT_GT(cells, 0);
}

TEST_P(TravelOrderTest, JumpsOnlyIntoRegionsAndNoLongerStitches) {
  // The travel order may jump once into each region of touching cells at most, must jump less
  // often than the plain order, and must not lengthen any stitch.
  const std::int64_t regions = test::EdgeConnectedRegions(chart.design);
  EXPECT_LE(Count(ordered, JUMP), regions);
  EXPECT_LT(Count(ordered, JUMP), Count(plain, JUMP));
  EXPECT_LE(LongestStitch(ordered), LongestStitch(plain));
}

INSTANTIATE_TEST_SUITE_P(Charts, TravelOrderTest,
                         ::testing::Values(OrderCase{"crosses", true, 0.3f, 30, 20, 4, 12, 0.15, 7},
                                           OrderCase{"rectangles", false, 0.3f, 30, 20, 4, 12, 0.15, 8},
                                           OrderCase{"rectangles_of_thick_thread", false, 1.1f, 24, 18, 3, 6,
                                                     0.25, 9},
                                           OrderCase{"noise_only", true, 0.3f, 16, 12, 5, 40, 0.6, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// The way from the machine's origin to the first stitch is a jump, where there is a way at all.
TEST(TravelOrder, TheFirstMoveIsAJump) {
  // Each case is a 6 x 3 one-colour chart holding the cell (x, y) and the cell (5, 2). Only (0, 0)
  // has its corner on the origin, so that case alone needs no opening jump.
  const struct {
    std::int32_t x, y;
    bool jump;
  } cases[] = {{3, 0, true}, {0, 2, true}, {4, 1, true}, {0, 0, false}};
  for (const auto& c : cases) {
    const test::ChartDesign chart{test::InMemoryDesign(6, 3, {0xFF112233}, {{c.x, c.y, 0}, {5, 2, 0}}),
                                  test::ColorListOf({0xFF112233})};
    for (const bool likeCross : {true, false}) {
      const Entries ordered = Build(chart, Settings(likeCross), {.optimizeOrder = true});
      const Entries plain = Build(chart, Settings(likeCross), {});
      ASSERT_GE(ordered.size(), 2u);
      // The first stitch is the chosen cell's top-left corner, for example (90, 0) for the cell
      // (3, 0).
      const Entry first{STITCH, 30.0 * c.x, 30.0 * c.y};
      if (c.jump) {
        EXPECT_EQ(ordered[0], (Entry{JUMP, first.x, first.y})) << c.x << ", " << c.y;
        EXPECT_EQ(ordered[1], first);
      } else {
        EXPECT_EQ(ordered[0], first);
      }
      // The plain order starts with the stitch itself, with no jump, in every case.
      EXPECT_EQ(plain[0], first);
    }
  }
}

TEST(TravelOrder, ShapeNeedsNoJumpInsideItsRegion) {
  // A ring with a gap and an island: the walk must travel back along the ring to finish it.
  const std::vector<std::string> rows = {"AAAAAA", "A....A", "A.BB.A", "A....A", "AAA.AA", "..A..."};
  std::vector<test::DesignCell> cells;
  for (std::int32_t y = 0; y < static_cast<std::int32_t>(rows.size()); ++y) {
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(rows[y].size()); ++x) {
      // 'A' becomes colour 0 and 'B' colour 1; '.' cells are left out.
      if (rows[y][x] != '.') cells.push_back({x, y, static_cast<std::int16_t>(rows[y][x] - 'A')});
    }
  }
  test::ChartDesign chart{test::InMemoryDesign(6, 6, {0xFF112233, 0xFF445566}, cells),
                          test::ColorListOf({0xFF112233, 0xFF445566})};
  for (const bool likeCross : {true, false}) {
    const Entries ordered = Build(chart, Settings(likeCross), {.optimizeOrder = true});
    // The ring starts at the origin: the only jump leads into the island.
    EXPECT_EQ(Count(ordered, JUMP), 1) << likeCross;
    // Taking the shorter route must not change the points each colour covers.
    EXPECT_EQ(StitchPointsPerBlock(ordered), StitchPointsPerBlock(Build(chart, Settings(likeCross), {})));
  }
}

// ---- Lock stitches ----

// The entries that open and close runs: a run is the stitches between two other entries.
bool EndsRun(const Entries& e, std::size_t i) { return e[i].command != STITCH; }

struct LockCase {
  const char* name;
  bool likeCross;
  bool optimizeOrder;
};

class LockStitchTest : public ::testing::TestWithParam<LockCase> {};

// Every run of the pattern without locks gets two stitches out and back right after its first
// stitch and right after its last one, each under a millimetre and within the stitch it locks;
// nothing else changes.
TEST_P(LockStitchTest, EveryRunIsTiedInAndOff) {
  const LockCase& c = GetParam();
  const test::ChartDesign chart = test::MakeChartDesign(20, 14, 3, 8, 0.2, 21);
  const TTargetSettings settings = Settings(c.likeCross);
  const Entries loose = Build(chart, settings, {.optimizeOrder = c.optimizeOrder});
  const Entries locked = Build(chart, settings, {.optimizeOrder = c.optimizeOrder, .lockStitches = true});

  // A lock is five entries p, q, p, q, p: the stitch itself and then four added entries that go
  // out to q and back twice. q must lie within the box spanned by p and the neighbouring stitch
  // `along`, and less than 10 units (one millimetre) from p.
  const auto checkLock = [&](std::size_t i, const Entry& along) {
    // locked[i] is the point the lock returns to; the lock follows it.
    ASSERT_LE(i + 4, locked.size());
    const Entry& p = locked[i];
    const Entry& q = locked[i + 1];
    EXPECT_EQ(locked[i + 2], p);
    EXPECT_EQ(locked[i + 3], q);
    EXPECT_EQ(locked[i + 4], p);
    EXPECT_EQ(q.command, STITCH);
    EXPECT_GT(Length(p, q), 0);
    EXPECT_LT(Length(p, q), 10);
    // Between the ends of the stitch it locks, so inside that stitch's cell.
    EXPECT_GE(q.x, std::min(p.x, along.x));
    EXPECT_LE(q.x, std::max(p.x, along.x));
    EXPECT_GE(q.y, std::min(p.y, along.y));
    EXPECT_LE(q.y, std::max(p.y, along.y));
  };

  // j walks the locked list alongside i: every loose entry must reappear unchanged, and each lock
  // adds exactly four entries, skipped by j += 4.
  std::size_t j = 0;  // in `locked`
  std::int64_t runs = 0;
  for (std::size_t i = 0; i < loose.size(); ++i, ++j) {
    ASSERT_LT(j, locked.size());
    ASSERT_EQ(locked[j], loose[i]) << "entry " << i;
    if (loose[i].command != STITCH) continue;
    // A run opens at the first entry, or after any entry that is not a stitch; it closes before a
    // following non-stitch entry such as END.
    const bool first = i == 0 || EndsRun(loose, i - 1);
    const bool last = i + 1 < loose.size() && EndsRun(loose, i + 1);
    if (first) {
      ++runs;
      // Repeated stitches on the same spot are skipped, so the lock is checked against the
      // direction in which the run actually leaves.
      std::size_t next = i + 1;
      while (loose[next].command == STITCH && loose[next] == loose[i]) ++next;
      checkLock(j, loose[next]);
      j += 4;
    }
    if (last) {
      // For the closing lock, the walk goes backwards past repeats to the stitch the run arrived
      // from.
      std::size_t before = i - 1;
      while (loose[before] == loose[i]) --before;
      checkLock(j, loose[before]);
      j += 4;
    }
  }
  // Once every loose entry and its locks are matched, nothing may be left over in the locked list.
  EXPECT_EQ(j, locked.size());
  EXPECT_GT(runs, 3);  // the design has several colours and regions
}

INSTANTIATE_TEST_SUITE_P(Runs, LockStitchTest,
                         ::testing::Values(LockCase{"crosses", true, false},
                                           LockCase{"rectangles", false, false},
                                           LockCase{"crosses_in_travel_order", true, true},
                                           LockCase{"rectangles_in_travel_order", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Trims ----

class TrimTest : public ::testing::TestWithParam<double> {};

TEST_P(TrimTest, TrimsStandBeforeEveryJumpLongerThanTheLimitAndNowhereElse) {
  // The limit is in millimetres and is multiplied by 10 into pattern units: with 4.5, a jump of 60
  // units is long and gets a trim, while one of 30 does not.
  const double limit = GetParam();
  const test::ChartDesign chart = test::MakeChartDesign(24, 16, 3, 8, 0.2, 33);
  for (const bool optimize : {false, true}) {
    const Entries untrimmed = Build(chart, Settings(true), {.optimizeOrder = optimize});
    const Entries trimmed = Build(chart, Settings(true), {.optimizeOrder = optimize, .trimJumpsMm = limit});
    Entries withoutTrims;
    std::ranges::copy_if(trimmed, std::back_inserter(withoutTrims),
                         [](const Entry& e) { return e.command != TRIM; });
    // Removing the trims must give back the untrimmed list exactly, so trims only add entries.
    EXPECT_EQ(withoutTrims, untrimmed);
    std::int64_t longJumps = 0;
    // needle follows the previous entry, starting at the origin. A trim stands on the needle's
    // spot, so the jump after it is still measured from where the thread was.
    Entry needle{STITCH, 0, 0};
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
      const Entry& e = trimmed[i];
      if (e.command == TRIM) {
        ASSERT_LT(i + 1, trimmed.size());
        EXPECT_EQ(trimmed[i + 1].command, JUMP);
        EXPECT_EQ(e.x, needle.x);
        EXPECT_EQ(e.y, needle.y);
      }
      if (e.command == JUMP) {
        const bool isLong = Length(needle, e) > limit * 10;
        longJumps += isLong;
        EXPECT_EQ(i > 0 && trimmed[i - 1].command == TRIM, isLong) << "jump " << i;
      }
      needle = e;
    }
    EXPECT_EQ(Count(trimmed, TRIM), longJumps);
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, TrimTest, ::testing::Values(0.0, 4.5, 12.0, 1000.0));

}  // namespace
}  // namespace moraveen
