// The new styles' routes, read back from the records: every stitch mapped onto the half-cell grid
// (3 mm cells: corners every 30, centres 15 past them), every segment of the colour sewn exactly
// as many times as asked and nothing else, one closed line per region for the half-leg styles,
// the top leg finished last, and the jumps the full-leg styles need.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "common/Error.h"
#include "stitches/StyledRoute.h"
#include "support/ChartDesign.h"

namespace moraveen {
namespace {

// ---- Reading the records back ----

struct Record {
  std::int32_t command;
  std::int32_t x, y;
  friend bool operator==(const Record&, const Record&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Record& r) {
    return out << (r.command == JUMP     ? "J"
                   : r.command == STITCH ? "S"
                                         : "?")
               << "(" << r.x << ", " << r.y << ")";
  }
};

Record J(std::int32_t x, std::int32_t y) { return {JUMP, x, y}; }
Record S(std::int32_t x, std::int32_t y) { return {STITCH, x, y}; }

std::vector<Record> RecordsOf(const EmbPattern& pattern) {
  std::vector<Record> records;
  for (std::int32_t k = 0; k < pattern.size(); ++k) {
    records.push_back({pattern.getData(k), static_cast<std::int32_t>(pattern.getX(k)),
                       static_cast<std::int32_t>(pattern.getY(k))});
  }
  return records;
}

// A half-grid node: (i, j) with even numbers on cell corners.
struct Node {
  std::int32_t i, j;
  auto operator<=>(const Node&) const = default;
};
using Segment = std::pair<Node, Node>;  // the smaller node first

Segment SegmentOf(Node a, Node b) { return a < b ? Segment{a, b} : Segment{b, a}; }

// Corners lie on multiples of the cell size, centres `half` past them; nothing else is a node.
std::optional<std::int32_t> GridIndex(std::int32_t v, std::int32_t cell, std::int32_t half) {
  if (v < 0) return std::nullopt;
  if (v % cell == 0) return 2 * (v / cell);
  if (v % cell == half) return 2 * (v / cell) + 1;
  return std::nullopt;
}

struct Line {
  TPoint start;
  TPoint end;
  std::int32_t stitches = 0;
};

// What the records sew: the passes over each half-grid segment (a full leg counts on both of its
// halves), when each pass was made, the lines between jumps, and anything off the grid.
struct Sewn {
  std::map<Segment, std::vector<std::int32_t>> passes;  // the record numbers of the passes
  std::vector<Line> lines;
  std::int32_t jumps = 0;
  std::vector<std::string> faults;
};

// Each colour is sewn into a pattern of its own, as after a colour change: the thread is not yet
// held, so the first record may be a landing where the needle stands.
Sewn Analyse(const std::vector<Record>& records, const CellMetrics& m, TPoint needle) {
  Sewn sewn;
  bool landing = true;
  sewn.lines.push_back({needle, needle, 0});
  const auto node = [&](TPoint p) -> std::optional<Node> {
    const auto i = GridIndex(p.X, m.cw, m.hw);
    const auto j = GridIndex(p.Y, m.ch, m.hh);
    if (!i || !j) return std::nullopt;
    return Node{*i, *j};
  };
  for (std::size_t k = 0; k < records.size(); ++k) {
    const Record& r = records[k];
    const TPoint p{r.x, r.y};
    std::ostringstream where;
    where << "record " << k << " " << r;
    if (r.command == JUMP) {
      ++sewn.jumps;
      if (sewn.lines.back().stitches == 0) sewn.lines.pop_back();
      sewn.lines.push_back({p, p, 0});
      needle = p;
      landing = true;
      continue;
    }
    if (r.command != STITCH) {
      sewn.faults.push_back(where.str() + ": not a stitch or a jump");
      continue;
    }
    if (p == needle) {
      if (!landing) sewn.faults.push_back(where.str() + ": a stitch of no length");
      landing = false;
      continue;
    }
    landing = false;
    const auto a = node(needle);
    const auto b = node(p);
    if (!a || !b) {
      sewn.faults.push_back(where.str() + ": off the half-cell grid");
    } else {
      const std::int32_t di = b->i - a->i, dj = b->j - a->j;
      if (std::max(std::abs(di), std::abs(dj)) == 1) {
        sewn.passes[SegmentOf(*a, *b)].push_back(static_cast<std::int32_t>(k));
      } else if (std::abs(di) == 2 && std::abs(dj) == 2) {
        const Node mid{a->i + di / 2, a->j + dj / 2};
        sewn.passes[SegmentOf(*a, mid)].push_back(static_cast<std::int32_t>(k));
        sewn.passes[SegmentOf(mid, *b)].push_back(static_cast<std::int32_t>(k));
      } else {
        sewn.faults.push_back(where.str() + ": longer than any segment of the grid");
      }
    }
    needle = p;
    ++sewn.lines.back().stitches;
    sewn.lines.back().end = p;
  }
  if (!sewn.lines.empty() && sewn.lines.back().stitches == 0) sewn.lines.pop_back();
  return sewn;
}

// ---- The colour's segments, from the styles' definitions ----

constexpr std::array<TPoint, 4> kCorners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
constexpr std::array<TPoint, 4> kMidpoints{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
// From the centre: '\' runs through the top-left and bottom-right corners, '/' the other two.
constexpr std::array<TPoint, 2> kBackslash{{{-1, -1}, {1, 1}}};
constexpr std::array<TPoint, 2> kSlash{{{1, -1}, {-1, 1}}};

Node CentreNode(TPoint cell) { return {2 * cell.X + 1, 2 * cell.Y + 1}; }
Segment Spoke(TPoint cell, TPoint step) {
  const Node c = CentreNode(cell);
  return SegmentOf(c, {c.i + step.X, c.j + step.Y});
}

std::vector<TPoint> CellSteps(StitchStyle style, TopLeg topLeg) {
  std::vector<TPoint> steps;
  const auto add = [&](const auto& some) { steps.insert(steps.end(), some.begin(), some.end()); };
  switch (style) {
    case StitchStyle::Cross:
    case StitchStyle::CrossHand:
      add(kCorners);
      break;
    case StitchStyle::Upright:
      add(kMidpoints);
      break;
    case StitchStyle::Double:
      add(kCorners);
      add(kMidpoints);
      break;
    case StitchStyle::Half:
      if (topLeg == TopLeg::Slash)
        add(kBackslash);
      else
        add(kSlash);
      break;
    case StitchStyle::AsSet:
      break;
  }
  return steps;
}

struct Shape {
  std::vector<TPoint> cells;
  std::vector<TPoint> quarters;
};

std::set<Segment> ColourSegments(const Shape& shape, StitchStyle style, TopLeg topLeg) {
  std::set<Segment> segments;
  for (const TPoint& cell : shape.cells)
    for (const TPoint& step : CellSteps(style, topLeg)) segments.insert(Spoke(cell, step));
  for (const TPoint& q : shape.quarters)
    segments.insert(Spoke({q.X / 2, q.Y / 2}, {q.X % 2 == 1 ? 1 : -1, q.Y % 2 == 1 ? 1 : -1}));
  return segments;
}

// ---- Shapes, all at least two cells from the origin, so every region starts with a jump ----

Shape Block(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h) {
  Shape s;
  for (std::int32_t y = y0; y < y0 + h; ++y)
    for (std::int32_t x = x0; x < x0 + w; ++x) s.cells.push_back({x, y});
  return s;
}

Shape Join(Shape a, const Shape& b) {
  a.cells.insert(a.cells.end(), b.cells.begin(), b.cells.end());
  a.quarters.insert(a.quarters.end(), b.quarters.begin(), b.quarters.end());
  const auto rowByRow = [](TPoint p, TPoint q) { return p.Y != q.Y ? p.Y < q.Y : p.X < q.X; };
  std::sort(a.cells.begin(), a.cells.end(), rowByRow);
  std::sort(a.quarters.begin(), a.quarters.end(), rowByRow);
  return a;
}

Shape SlashDiagonal() {  // '/': up to the right
  Shape s;
  for (std::int32_t k = 4; k >= 0; --k) s.cells.push_back({2 + k, 6 - k});
  return s;
}

Shape BackslashDiagonal() {
  Shape s;
  for (std::int32_t k = 0; k < 5; ++k) s.cells.push_back({2 + k, 2 + k});
  return s;
}

Shape Ring() {  // 4 x 4, the middle 2 x 2 empty
  Shape s;
  for (const TPoint& c : Block(2, 2, 4, 4).cells)
    if (c.X == 2 || c.X == 5 || c.Y == 2 || c.Y == 5) s.cells.push_back(c);
  return s;
}

Shape Checkerboard() {  // 4 x 4, cells with even x + y
  Shape s;
  for (const TPoint& c : Block(2, 2, 4, 4).cells)
    if ((c.X + c.Y) % 2 == 0) s.cells.push_back(c);
  return s;
}

Shape Quarters(std::vector<TPoint> quarters, std::vector<TPoint> cells = {}) { return {cells, quarters}; }

struct ShapeCase {
  const char* name;
  Shape shape;
  std::int32_t crossRegions;    // cells joined by corners and edges (cross, double)
  std::int32_t uprightRegions;  // cells joined by edges only
};

const std::vector<ShapeCase>& Shapes() {
  static const std::vector<ShapeCase> shapes{
      {"single_cell", Block(2, 2, 1, 1), 1, 1},
      {"slash_diagonal", SlashDiagonal(), 1, 5},
      {"backslash_diagonal", BackslashDiagonal(), 1, 5},
      {"ring_with_a_hole", Ring(), 1, 1},
      {"blocks_touching_at_a_corner", Join(Block(2, 2, 2, 2), Block(4, 4, 2, 2)), 1, 2},
      {"checkerboard", Checkerboard(), 1, 8},
      {"block_30x30", Block(2, 2, 30, 30), 1, 1},
      {"lone_quarter", Quarters({{7, 6}}), 1, 1},
      {"half_stitch", Quarters({{6, 6}, {7, 7}}), 1, 1},
      {"three_quarter", Quarters({{6, 6}, {7, 6}, {7, 7}}), 1, 1},
      // The quarters touch the cell's top-right and bottom-right corners; upright shares none.
      {"quarters_beside_a_full_cell", Quarters({{6, 4}, {5, 6}}, {{2, 2}}), 1, 3},
      {"quarters_on_their_own_full_cell", Quarters({{4, 4}, {5, 4}}, {{2, 2}}), 1, 1},
  };
  return shapes;
}

const ShapeCase& ShapeNamed(const std::string& name) {
  for (const ShapeCase& c : Shapes())
    if (name == c.name) return c;
  throw std::runtime_error("no shape " + name);
}

TTargetSettings CellSize(float millimetres) {
  TTargetSettings s;
  s.SetWidthOfCrosses(millimetres);
  s.SetHeightOfCrosses(millimetres);
  s.SetThreadThik(0.3f);
  s.SetStitchLikeCross(true);
  return s;
}

struct Sewing {
  std::vector<Record> records;
  TPoint end;
  Sewn sewn;
};

Sewing Sew(const Shape& shape, const SewingOptions& options, std::optional<TPoint> needle = std::nullopt,
           float cellMm = 3.0f) {
  EmbPattern pattern;
  const CellMetrics metrics = CellMetrics::From(CellSize(cellMm));
  const TPoint end = SewStyledColour(pattern, metrics, {shape.cells, shape.quarters}, options, needle);
  Sewing s{RecordsOf(pattern), end, {}};
  s.sewn = Analyse(s.records, metrics, needle.value_or(TPoint{}));
  return s;
}

SewingOptions Options(StitchStyle style, int passes, TopLeg topLeg) {
  SewingOptions o;
  o.style = style;
  o.passes = passes;
  o.topLeg = topLeg;
  return o;
}

// The share of whole cells whose top segments were last sewn after every other segment of the cell.
double TopFinishedShare(const Shape& shape, const Sewn& sewn, StitchStyle style, TopLeg topLeg) {
  std::vector<TPoint> top;
  if (style == StitchStyle::Upright) {
    top = {{1, 0}, {-1, 0}};
  } else {
    const auto& diagonal = topLeg == TopLeg::Slash ? kSlash : kBackslash;
    top.assign(diagonal.begin(), diagonal.end());
  }
  std::int32_t finished = 0;
  for (const TPoint& cell : shape.cells) {
    std::int32_t firstTop = std::numeric_limits<std::int32_t>::max();
    std::int32_t lastOther = -1;
    for (const TPoint& step : CellSteps(style, topLeg)) {
      const auto found = sewn.passes.find(Spoke(cell, step));
      if (found == sewn.passes.end()) return -1;
      const std::int32_t last = found->second.back();
      if (std::find(top.begin(), top.end(), step) != top.end()) {
        firstTop = std::min(firstTop, last);
      } else {
        lastOther = std::max(lastOther, last);
      }
    }
    if (firstTop > lastOther) ++finished;
  }
  return static_cast<double>(finished) / static_cast<double>(shape.cells.size());
}

// ---- Every shape in every style, every pass count and either top leg ----

struct StylePasses {
  const char* name;
  StitchStyle style;
  int passes;
};

const std::vector<StylePasses> kStyles{
    {"cross2", StitchStyle::Cross, 2},         {"cross4", StitchStyle::Cross, 4},
    {"upright2", StitchStyle::Upright, 2},     {"upright4", StitchStyle::Upright, 4},
    {"double2", StitchStyle::Double, 2},       {"double4", StitchStyle::Double, 4},
    {"crossHand1", StitchStyle::CrossHand, 1}, {"crossHand2", StitchStyle::CrossHand, 2},
    {"half1", StitchStyle::Half, 1},           {"half2", StitchStyle::Half, 2},
};
// The half-leg styles come first, cross-hand next.
constexpr std::size_t kFirstFullLegStyle = 6;

using RouteParam = std::tuple<std::size_t, std::size_t, TopLeg>;  // shape, style, top leg

class RouteFixture : public ::testing::TestWithParam<RouteParam> {
 protected:
  void SetUp() override {
    c = &Shapes()[std::get<0>(GetParam())];
    s = kStyles[std::get<1>(GetParam())];
    top = std::get<2>(GetParam());
    sewing = Sew(c->shape, Options(s.style, s.passes, top));
  }
  const ShapeCase* c = nullptr;
  StylePasses s{};
  TopLeg top{};
  Sewing sewing;
};

std::string RouteName(const ::testing::TestParamInfo<RouteParam>& info) {
  return std::string(Shapes()[std::get<0>(info.param)].name) + "_" + kStyles[std::get<1>(info.param)].name +
         (std::get<2>(info.param) == TopLeg::Slash ? "_slashOnTop" : "_backslashOnTop");
}

auto RoutesIn(std::size_t firstStyle, std::size_t endStyle) {
  return ::testing::Combine(::testing::Range<std::size_t>(0, Shapes().size()),
                            ::testing::Range<std::size_t>(firstStyle, endStyle),
                            ::testing::Values(TopLeg::Slash, TopLeg::Backslash));
}

class StyledRouteTest : public RouteFixture {};

TEST_P(StyledRouteTest, SewsEverySegmentOfTheColourExactlyAsOftenAsAsked) {
  EXPECT_EQ(sewing.sewn.faults, std::vector<std::string>{});
  const std::set<Segment> expected = ColourSegments(c->shape, s.style, top);
  std::set<Segment> sewnSegments;
  for (const auto& [segment, passes] : sewing.sewn.passes) {
    sewnSegments.insert(segment);
    EXPECT_EQ(passes.size(), static_cast<std::size_t>(s.passes))
        << "segment (" << segment.first.i << ", " << segment.first.j << ")-(" << segment.second.i << ", "
        << segment.second.j << ")";
  }
  EXPECT_EQ(sewnSegments, expected);
}

TEST_P(StyledRouteTest, EndsWhereTheLastRecordIs) {
  ASSERT_FALSE(sewing.records.empty());
  EXPECT_EQ(sewing.end, (TPoint{sewing.records.back().x, sewing.records.back().y}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, StyledRouteTest, RoutesIn(0, kStyles.size()), RouteName);

class HalfLegRouteTest : public RouteFixture {};

TEST_P(HalfLegRouteTest, SewsEachRegionAsOneClosedLine) {
  const std::int32_t regions = s.style == StitchStyle::Upright ? c->uprightRegions : c->crossRegions;
  EXPECT_EQ(sewing.sewn.jumps, regions);
  ASSERT_EQ(sewing.sewn.lines.size(), static_cast<std::size_t>(regions));
  for (const Line& line : sewing.sewn.lines) EXPECT_EQ(line.end, line.start);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HalfLegRouteTest, RoutesIn(0, kFirstFullLegStyle), RouteName);

class CrossHandRouteTest : public RouteFixture {};

TEST_P(CrossHandRouteTest, SewsTheTopLegAfterTheWholeBottomLeg) {
  const auto& bottom = top == TopLeg::Slash ? kBackslash : kSlash;
  const auto& upper = top == TopLeg::Slash ? kSlash : kBackslash;
  const auto passesOf = [&](TPoint cell, TPoint step) {
    const auto found = sewing.sewn.passes.find(Spoke(cell, step));
    return found == sewing.sewn.passes.end() ? std::vector<std::int32_t>{} : found->second;
  };
  for (const TPoint& cell : c->shape.cells) {
    std::int32_t lastBottom = -1;
    std::int32_t firstTop = std::numeric_limits<std::int32_t>::max();
    for (const TPoint& step : bottom) {
      const std::vector<std::int32_t> passes = passesOf(cell, step);
      ASSERT_FALSE(passes.empty()) << "cell " << cell.X << ", " << cell.Y;
      lastBottom = std::max(lastBottom, passes.back());
    }
    for (const TPoint& step : upper) {
      const std::vector<std::int32_t> passes = passesOf(cell, step);
      ASSERT_FALSE(passes.empty()) << "cell " << cell.X << ", " << cell.Y;
      firstTop = std::min(firstTop, passes.front());
    }
    EXPECT_LT(lastBottom, firstTop) << "cell " << cell.X << ", " << cell.Y;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CrossHandRouteTest, RoutesIn(kFirstFullLegStyle, kFirstFullLegStyle + 2),
                         RouteName);

// ---- How much of the work ends with the top leg ----

struct TopCase {
  const char* name;
  const char* shape;
  StitchStyle style;
  int passes;
  TopLeg topLeg;
  double share;
};

void PrintTo(const TopCase& c, std::ostream* out) { *out << c.name; }

class TopFinishedTest : public ::testing::TestWithParam<TopCase> {};

TEST_P(TopFinishedTest, ShareOfCellsWhoseTopLegIsSewnLast) {
  const TopCase& c = GetParam();
  const Shape& shape = ShapeNamed(c.shape).shape;
  const Sewing sewing = Sew(shape, Options(c.style, c.passes, c.topLeg));
  EXPECT_DOUBLE_EQ(TopFinishedShare(shape, sewing.sewn, c.style, c.topLeg), c.share);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, TopFinishedTest,
    ::testing::Values(
        TopCase{"block_cross", "block_30x30", StitchStyle::Cross, 2, TopLeg::Slash, 1.0},
        TopCase{"block_cross_four_passes_backslash", "block_30x30", StitchStyle::Cross, 4, TopLeg::Backslash,
                1.0},
        TopCase{"block_double", "block_30x30", StitchStyle::Double, 2, TopLeg::Slash, 1.0},
        TopCase{"ring_cross", "ring_with_a_hole", StitchStyle::Cross, 2, TopLeg::Slash, 1.0},
        TopCase{"ring_double_backslash", "ring_with_a_hole", StitchStyle::Double, 4, TopLeg::Backslash, 1.0},
        // The blocks meet at a corner of the bottom leg: the second block's first cell cannot
        // finish on top.
        TopCase{"corner_blocks_meeting_on_the_bottom_leg", "blocks_touching_at_a_corner", StitchStyle::Cross,
                2, TopLeg::Slash, 0.875},
        TopCase{"corner_blocks_meeting_on_the_top_leg", "blocks_touching_at_a_corner", StitchStyle::Cross, 2,
                TopLeg::Backslash, 1.0},
        // Four '/' chains joined by '' corners: the first cell of every chain but one.
        TopCase{"checkerboard_cross", "checkerboard", StitchStyle::Cross, 2, TopLeg::Slash, 0.625},
        // Joined along the top diagonal, every cell is entered at a top corner.
        TopCase{"slash_diagonal_under_slash", "slash_diagonal", StitchStyle::Cross, 2, TopLeg::Slash, 1.0},
        // Joined only by bottom corners: only the first cell can be entered at its top.
        TopCase{"backslash_diagonal_under_slash", "backslash_diagonal", StitchStyle::Cross, 2, TopLeg::Slash,
                0.2},
        TopCase{"slash_diagonal_under_backslash", "slash_diagonal", StitchStyle::Cross, 4, TopLeg::Backslash,
                0.2},
        // Upright rows meet by the vertical bar: one cell of each row after the first.
        TopCase{"upright_block", "block_30x30", StitchStyle::Upright, 2, TopLeg::Slash, 871.0 / 900.0},
        TopCase{"upright_diagonal_is_single_cells", "backslash_diagonal", StitchStyle::Upright, 2,
                TopLeg::Slash, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Jumps of the full-leg styles ----

struct JumpCase {
  const char* name;
  const char* shape;
  StitchStyle style;
  int passes;
  TopLeg topLeg;
  std::int32_t jumps;
};

void PrintTo(const JumpCase& c, std::ostream* out) { *out << c.name; }

class FullLegJumpsTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(FullLegJumpsTest, CountsTheJumps) {
  const JumpCase& c = GetParam();
  const Sewing sewing = Sew(ShapeNamed(c.shape).shape, Options(c.style, c.passes, c.topLeg));
  EXPECT_EQ(sewing.sewn.jumps, c.jumps);
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, FullLegJumpsTest,
    ::testing::Values(
        // Bottom leg, then top leg.
        JumpCase{"cell_cross_hand", "single_cell", StitchStyle::CrossHand, 1, TopLeg::Slash, 2},
        // The bottom legs along the diagonal are one chain, the top legs one each.
        JumpCase{"backslash_diagonal_cross_hand", "backslash_diagonal", StitchStyle::CrossHand, 1,
                 TopLeg::Slash, 6},
        JumpCase{"slash_diagonal_cross_hand_backslash", "slash_diagonal", StitchStyle::CrossHand, 2,
                 TopLeg::Backslash, 6},
        // 29 '\' chains, the whole other class in one closed line (its corners all have even
        // degree), 29 '/' chains; the other choice of class needs 30 + 2 + 30.
        JumpCase{"block_cross_hand_one_pass", "block_30x30", StitchStyle::CrossHand, 1, TopLeg::Slash, 59},
        JumpCase{"block_cross_hand_two_passes", "block_30x30", StitchStyle::CrossHand, 2, TopLeg::Slash, 59},
        JumpCase{"block_cross_hand_backslash", "block_30x30", StitchStyle::CrossHand, 1, TopLeg::Backslash,
                 59},
        // 4 chains, a cycle of 12 legs round the ring, 4 chains.
        JumpCase{"ring_cross_hand", "ring_with_a_hole", StitchStyle::CrossHand, 1, TopLeg::Slash, 9},
        JumpCase{"ring_cross_hand_backslash", "ring_with_a_hole", StitchStyle::CrossHand, 2,
                 TopLeg::Backslash, 9},
        // The long diagonal, a closed square in each block, a pair of top legs in each block.
        JumpCase{"corner_blocks_cross_hand", "blocks_touching_at_a_corner", StitchStyle::CrossHand, 1,
                 TopLeg::Slash, 5},
        // 3 '\' chains of bottom legs, 4 '/' chains of top legs.
        JumpCase{"checkerboard_cross_hand", "checkerboard", StitchStyle::CrossHand, 1, TopLeg::Slash, 7},
        JumpCase{"checkerboard_cross_hand_backslash", "checkerboard", StitchStyle::CrossHand, 2,
                 TopLeg::Backslash, 7},
        // Half: one line per chain of bottom legs.
        JumpCase{"cell_half", "single_cell", StitchStyle::Half, 2, TopLeg::Slash, 1},
        JumpCase{"block_half", "block_30x30", StitchStyle::Half, 1, TopLeg::Slash, 59},
        JumpCase{"backslash_diagonal_half_is_one_chain", "backslash_diagonal", StitchStyle::Half, 1,
                 TopLeg::Slash, 1},
        JumpCase{"slash_diagonal_half_is_five_legs", "slash_diagonal", StitchStyle::Half, 2, TopLeg::Slash,
                 5},
        JumpCase{"ring_half", "ring_with_a_hole", StitchStyle::Half, 1, TopLeg::Slash, 10},
        JumpCase{"checkerboard_half_backslash", "checkerboard", StitchStyle::Half, 1, TopLeg::Backslash, 4},
        // A star of three spokes sewn once has four odd nodes: two lines; sewn twice, one.
        JumpCase{"three_quarter_once", "three_quarter", StitchStyle::CrossHand, 1, TopLeg::Slash, 2},
        JumpCase{"three_quarter_twice", "three_quarter", StitchStyle::CrossHand, 2, TopLeg::Slash, 1},
        JumpCase{"half_stitch_once", "half_stitch", StitchStyle::Half, 1, TopLeg::Slash, 1},
        // The top leg ends on the first quarter's corner, which is entered without a jump.
        JumpCase{"quarters_after_cross_hand_once", "quarters_beside_a_full_cell", StitchStyle::CrossHand, 1,
                 TopLeg::Slash, 3},
        JumpCase{"quarters_after_cross_hand_twice", "quarters_beside_a_full_cell", StitchStyle::CrossHand, 2,
                 TopLeg::Slash, 4},
        // Quarters on legs the cell sews add nothing; the one on the top diagonal is a star.
        JumpCase{"quarters_on_own_cell_cross_hand", "quarters_on_their_own_full_cell", StitchStyle::CrossHand,
                 1, TopLeg::Slash, 2},
        JumpCase{"quarters_on_own_cell_half", "quarters_on_their_own_full_cell", StitchStyle::Half, 1,
                 TopLeg::Slash, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Whole routes, record by record ----

struct GoldenCase {
  const char* name;
  Shape shape;
  SewingOptions options;
  std::optional<TPoint> needle;
  float cellMm;
  std::vector<Record> records;
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

class GoldenRouteTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRouteTest, RecordsAreExactly) {
  const GoldenCase& c = GetParam();
  const Sewing sewing = Sew(c.shape, c.options, c.needle, c.cellMm);
  EXPECT_EQ(sewing.records, c.records);
  ASSERT_FALSE(c.records.empty());
  EXPECT_EQ(sewing.end, (TPoint{c.records.back().x, c.records.back().y}));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, GoldenRouteTest,
    ::testing::Values(
        // Entered at the top-right corner, nearest the needle; the bottom leg's half-legs, the
        // other top half-leg, and straight back along the top leg.
        GoldenCase{"cross_cell_from_the_top_right",
                   Block(0, 0, 1, 1),
                   Options(StitchStyle::Cross, 2, TopLeg::Slash),
                   TPoint{100, 0},
                   3.0f,
                   {J(30, 0), S(30, 0), S(15, 15), S(0, 0), S(15, 15), S(30, 30), S(15, 15), S(0, 30),
                    S(15, 15), S(30, 0)}},
        // 2.5 mm cells: the centre 13 past the corner. Vertical bar first, horizontal last.
        GoldenCase{"upright_cell_of_2_5mm",
                   Block(1, 1, 1, 1),
                   Options(StitchStyle::Upright, 2, TopLeg::Slash),
                   std::nullopt,
                   2.5f,
                   {J(25, 38), S(25, 38), S(38, 38), S(38, 25), S(38, 38), S(38, 50), S(38, 38), S(50, 38),
                    S(38, 38), S(25, 38)}},
        // The needle on the top-left corner with a new thread: no jump, only the landing stitch.
        GoldenCase{"cross_cell_entered_where_the_needle_stands",
                   Block(1, 1, 1, 1),
                   Options(StitchStyle::Cross, 2, TopLeg::Backslash),
                   TPoint{30, 30},
                   3.0f,
                   {S(30, 30), S(45, 45), S(60, 30), S(45, 45), S(30, 60), S(45, 45), S(60, 60), S(45, 45),
                    S(30, 30)}},
        // Four passes: the entry half-leg once more before the other top half-leg's two.
        GoldenCase{
            "cross_cell_four_passes",
            Block(0, 0, 1, 1),
            Options(StitchStyle::Cross, 4, TopLeg::Slash),
            TPoint{100, 0},
            3.0f,
            {J(30, 0), S(30, 0), S(15, 15), S(0, 0), S(15, 15), S(0, 0), S(15, 15), S(30, 30), S(15, 15),
             S(30, 30), S(15, 15), S(30, 0), S(15, 15), S(0, 30), S(15, 15), S(0, 30), S(15, 15), S(30, 0)}},
        GoldenCase{"cross_hand_cell_bottom_then_top",
                   Block(0, 0, 1, 1),
                   Options(StitchStyle::CrossHand, 1, TopLeg::Slash),
                   TPoint{100, 100},
                   3.0f,
                   {J(30, 30), S(30, 30), S(0, 0), J(0, 30), S(0, 30), S(30, 0)}},
        // Out along the chain and back.
        GoldenCase{"half_chain_out_and_back",
                   BackslashDiagonal(),
                   Options(StitchStyle::Half, 2, TopLeg::Slash),
                   std::nullopt,
                   3.0f,
                   {J(60, 60), S(60, 60), S(90, 90), S(120, 120), S(150, 150), S(180, 180), S(210, 210),
                    S(180, 180), S(150, 150), S(120, 120), S(90, 90), S(60, 60)}},
        // A quarter on its own: out from its corner to the centre and back.
        GoldenCase{"lone_quarter",
                   Quarters({{3, 2}}),
                   Options(StitchStyle::Cross, 2, TopLeg::Slash),
                   std::nullopt,
                   3.0f,
                   {J(60, 30), S(60, 30), S(45, 45), S(60, 30)}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Which region comes first ----

TEST(StyledRoute, SewsTheRegionNearestTheNeedleFirst) {
  const Shape two = Join(Block(2, 2, 1, 1), Block(20, 2, 1, 1));
  for (const auto& [needle, firstJump] :
       std::vector<std::pair<TPoint, Record>>{{{0, 200}, J(60, 90)}, {{700, 0}, J(630, 60)}}) {
    const Sewing sewing = Sew(two, Options(StitchStyle::Cross, 2, TopLeg::Slash), needle);
    ASSERT_FALSE(sewing.records.empty());
    EXPECT_EQ(sewing.records.front(), firstJump);
    EXPECT_EQ(sewing.sewn.jumps, 2);
  }
}

TEST(StyledRoute, NothingToSewLeavesTheNeedleWhereItIs) {
  EmbPattern pattern;
  EXPECT_EQ(SewStyledColour(pattern, CellMetrics::From(CellSize(3.0f)), {},
                            Options(StitchStyle::Cross, 2, TopLeg::Slash), TPoint{40, 50}),
            (TPoint{40, 50}));
  EXPECT_EQ(SewStyledColour(pattern, CellMetrics::From(CellSize(3.0f)), {},
                            Options(StitchStyle::CrossHand, 1, TopLeg::Slash), std::nullopt),
            (TPoint{0, 0}));
  EXPECT_EQ(pattern.size(), 0);
}

struct RefusedCase {
  const char* name;
  StitchStyle style;
  int passes;
  const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedPassesTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPassesTest, ThrowsBeforeAddingAnything) {
  const RefusedCase& c = GetParam();
  EmbPattern pattern;
  try {
    SewStyledColour(pattern, CellMetrics::From(CellSize(3.0f)), {{{1, 1}}, {}},
                    Options(c.style, c.passes, TopLeg::Slash), std::nullopt);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), c.message);
  }
  EXPECT_EQ(pattern.size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, RefusedPassesTest,
    ::testing::Values(
        RefusedCase{"cross_three", StitchStyle::Cross, 3,
                    "The cross style sews every half-leg 2 or 4 times, not 3"},
        RefusedCase{"upright_one", StitchStyle::Upright, 1,
                    "The upright style sews every half-leg 2 or 4 times, not 1"},
        RefusedCase{"double_six", StitchStyle::Double, 6,
                    "The double style sews every half-leg 2 or 4 times, not 6"},
        RefusedCase{"cross_hand_three", StitchStyle::CrossHand, 3,
                    "The cross-hand style sews every leg 1 or 2 times, not 3"},
        RefusedCase{"half_zero", StitchStyle::Half, 0, "The half style sews every leg 1 or 2 times, not 0"},
        RefusedCase{"as_set", StitchStyle::AsSet, 2,
                    "The as-set style is sewn cell by cell, not along a route of the stitch graph"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Chart-like designs: regions grown round seeds, stray cells, quarters in empty cells ----

struct Chart {
  std::vector<Shape> colours;
  std::int32_t width = 0, height = 0;
};

Chart MakeChart(std::int32_t width, std::int32_t height, std::int32_t colours, std::int32_t seeds,
                double noise, std::uint32_t seed, std::int32_t quartersPerColour) {
  const test::ChartDesign chart = test::MakeChartDesign(width, height, colours, seeds, noise, seed);
  Chart out{std::vector<Shape>(static_cast<std::size_t>(colours)), width, height};
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int16_t colour = chart.design.Pixels.at(x, y);
      if (colour >= 0) out.colours[static_cast<std::size_t>(colour)].cells.push_back({x, y});
    }
  }
  std::mt19937 random(seed);
  for (Shape& shape : out.colours) {
    std::set<std::pair<std::int32_t, std::int32_t>> quarters;  // row, column: row by row
    for (std::int32_t k = 0; k < quartersPerColour; ++k) {
      const std::int32_t qx = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(2 * width));
      const std::int32_t qy = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(2 * height));
      if (chart.design.Pixels.at(qx / 2, qy / 2) < 0) quarters.insert({qy, qx});
    }
    for (const auto& [qy, qx] : quarters) shape.quarters.push_back({qx, qy});
  }
  return out;
}

// Regions by their definition: units (a cell, or the quarters of one cell) that share a node.
std::int32_t RegionsOf(const Shape& shape, StitchStyle style, TopLeg topLeg) {
  std::map<Node, std::set<Node>> spokeEnds;  // by centre
  for (const TPoint& cell : shape.cells)
    for (const TPoint& step : CellSteps(style, topLeg))
      spokeEnds[CentreNode(cell)].insert({2 * cell.X + 1 + step.X, 2 * cell.Y + 1 + step.Y});
  for (const TPoint& q : shape.quarters) {
    const TPoint cell{q.X / 2, q.Y / 2};
    spokeEnds[CentreNode(cell)].insert({2 * cell.X + 2 * (q.X % 2), 2 * cell.Y + 2 * (q.Y % 2)});
  }
  std::map<Node, Node> root;  // union-find over centres
  const auto find = [&root](Node n) {
    while (root.at(n) != n) n = root.at(n);
    return n;
  };
  std::map<Node, Node> unitAt;  // a centre whose spokes end on the node
  for (const auto& [centre, ends] : spokeEnds) root[centre] = centre;
  for (const auto& [centre, ends] : spokeEnds) {
    for (const Node& end : ends) {
      const auto [found, added] = unitAt.try_emplace(end, centre);
      if (!added) root[find(centre)] = find(found->second);
    }
  }
  std::int32_t regions = 0;
  for (const auto& [centre, parent] : root) regions += find(centre) == centre;
  return regions;
}

class ChartRouteTest : public ::testing::TestWithParam<std::tuple<std::size_t, TopLeg, float>> {};

// Colour after colour, each from where the last one ended, as a conversion sews them.
TEST_P(ChartRouteTest, EveryColourSewsItsSegmentsAndNothingElse) {
  const StylePasses& s = kStyles[std::get<0>(GetParam())];
  const TopLeg topLeg = std::get<1>(GetParam());
  const float cellMm = std::get<2>(GetParam());
  const Chart chart = MakeChart(36, 28, 5, 14, 0.2, 11, 40);
  std::optional<TPoint> needle;
  for (std::size_t colour = 0; colour < chart.colours.size(); ++colour) {
    const Shape& shape = chart.colours[colour];
    const Sewing sewing = Sew(shape, Options(s.style, s.passes, topLeg), needle, cellMm);
    needle = sewing.end;
    EXPECT_EQ(sewing.sewn.faults, std::vector<std::string>{}) << "colour " << colour;
    std::set<Segment> sewnSegments;
    std::int32_t wrongPasses = 0;
    for (const auto& [segment, passes] : sewing.sewn.passes) {
      sewnSegments.insert(segment);
      wrongPasses += passes.size() != static_cast<std::size_t>(s.passes);
    }
    EXPECT_EQ(wrongPasses, 0) << "colour " << colour;
    EXPECT_EQ(sewnSegments, ColourSegments(shape, s.style, topLeg)) << "colour " << colour;
    if (UsesHalfLegs(s.style)) {
      // A region may begin where the last colour ended: then it has no jump, but still a line.
      EXPECT_EQ(static_cast<std::int32_t>(sewing.sewn.lines.size()), RegionsOf(shape, s.style, topLeg))
          << "colour " << colour;
      EXPECT_LE(sewing.sewn.jumps, static_cast<std::int32_t>(sewing.sewn.lines.size()));
      for (const Line& line : sewing.sewn.lines) EXPECT_EQ(line.end, line.start) << "colour " << colour;
    }
  }
}

// 2.5 mm cells put the centre 13 past a corner and 12 before the next.
INSTANTIATE_TEST_SUITE_P(Styles, ChartRouteTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, kStyles.size()),
                                            ::testing::Values(TopLeg::Slash, TopLeg::Backslash),
                                            ::testing::Values(3.0f, 2.5f)),
                         [](const auto& info) {
                           return std::string(kStyles[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) == TopLeg::Slash ? "_slashOnTop"
                                                                            : "_backslashOnTop") +
                                  (std::get<2>(info.param) == 3.0f ? "_3mm" : "_2_5mm");
                         });

// A chart of 14,400 cells in 20 colours. Every stitch is one pass over one half-leg (or leg),
// besides the landing stitch after each jump, so the stitch count is fixed by the cells alone.
// (BM_ConvertStyle times the styles on 600 x 600 cells.)
TEST(StyledRoute, EveryStitchOfALargeChartIsOnePassOrALanding) {
  const Chart chart = MakeChart(120, 120, 20, 60, 0.1, 5, 0);
  std::int64_t cells = 0;
  for (const Shape& shape : chart.colours) cells += static_cast<std::int64_t>(shape.cells.size());
  struct Expect {
    StylePasses style;
    std::int64_t stitchesPerCell;
  };
  for (const Expect& e : {Expect{kStyles[0], 8}, Expect{kStyles[2], 8}, Expect{kStyles[4], 16},
                          Expect{kStyles[6], 2}, Expect{kStyles[9], 2}}) {
    EmbPattern pattern;
    std::optional<TPoint> needle;
    for (const Shape& shape : chart.colours)
      needle = SewStyledColour(pattern, CellMetrics::From(CellSize(3.0f)), {shape.cells, shape.quarters},
                               Options(e.style.style, e.style.passes, TopLeg::Slash), needle);
    std::int64_t stitches = 0, jumps = 0;
    for (std::int32_t k = 0; k < pattern.size(); ++k) {
      stitches += pattern.getData(k) == STITCH;
      jumps += pattern.getData(k) == JUMP;
    }
    EXPECT_EQ(stitches, cells * e.stitchesPerCell + jumps) << e.style.name;
  }
}

}  // namespace
}  // namespace moraveen
