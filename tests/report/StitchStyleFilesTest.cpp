// The stitch styles as the machine gets them: every format is written, read back record by record
// and measured against the chart's geometry on 3 mm cells, where the half-cell grid has a node every
// 1.5 mm. Every sewn stitch must lie on a leg of its colour's cells, every leg gets its passes, a
// half-leg style sews each region as one closed line, and the top leg is sewn last.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/FormatTable.h"
#include "output/WriteEmbFile.h"
#include "report/WrittenStitches.h"
#include "settings/uTargetCore.h"
#include "support/GridStops.h"
#include "support/InMemoryDesign.h"

namespace moraveen {
namespace {

constexpr double kNodeMm = 1.5;  // half a 3 mm cell

using test::Node;
using test::Segment;
using test::SegmentOf;
using Stop = test::GridStop;

struct Chart {
  const char* name;
  std::vector<const char*> rows;  // '.' empty, 'a' and 'b' two colours
};
void PrintTo(const Chart& chart, std::ostream* out) { *out << chart.name; }

const std::vector<Chart>& Charts() {
  static const std::vector<Chart> charts{
      {"SingleCell", {"a"}},
      {"SlashDiagonal", {"..a", ".a.", "a.."}},
      {"BackslashDiagonal", {"a..", ".a.", "..a"}},
      {"RingWithAHole", {"aaa", "a.a", "aaa"}},
      {"RegionsTouchingAtACorner", {"aa..", "aa..", "..aa", "..aa"}},
      {"Checkerboard", {"a.a.", ".a.a", "a.a.", ".a.a"}},
      {"TwoColours", {"aab", "abb", "bba"}},
      {"Block30x30", std::vector<const char*>(30, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa")},
  };
  return charts;
}

struct Style {
  const char* name;
  StitchStyle style;
  int passes;
};
void PrintTo(const Style& style, std::ostream* out) { *out << style.name; }

const std::vector<Style>& Styles() {
  static const std::vector<Style> styles{
      {"Cross2", StitchStyle::Cross, 2},         {"Cross4", StitchStyle::Cross, 4},
      {"Upright2", StitchStyle::Upright, 2},     {"Double2", StitchStyle::Double, 2},
      {"CrossHand1", StitchStyle::CrossHand, 1}, {"CrossHand2", StitchStyle::CrossHand, 2},
      {"Half1", StitchStyle::Half, 1},           {"Half2", StitchStyle::Half, 2},
  };
  return styles;
}

template <typename T, typename Keep>
std::vector<T> Where(const std::vector<T>& all, Keep keep) {
  std::vector<T> kept;
  std::copy_if(all.begin(), all.end(), std::back_inserter(kept), keep);
  return kept;
}

bool OfHalfLegs(const Style& style) { return UsesHalfLegs(style.style); }
bool OfWholeLegsCrossed(const Style& style) { return style.style == StitchStyle::CrossHand; }
bool OfHalfLegsCrossed(const Style& style) {
  return style.style == StitchStyle::Cross || style.style == StitchStyle::Double;
}

// Where a colour's cells are joined only through the corners of their bottom legs, a line of
// half-legs cannot finish every top leg last, and does what the route allows.
bool NotJoinedByBottomCorners(const Chart& chart) {
  const std::string name = chart.name;
  return name != "BackslashDiagonal" && name != "Checkerboard" && name != "RegionsTouchingAtACorner";
}

// What one cell of a style sews, with the '/' leg on top: its segments, which of them form the
// top and the bottom leg.
struct CellLegs {
  std::vector<Segment> segments;
  std::set<Segment> top;
  std::set<Segment> bottom;
};

CellLegs LegsOf(StitchStyle style, int x, int y) {
  const Node tl{2 * x, 2 * y}, tr{2 * x + 2, 2 * y}, br{2 * x + 2, 2 * y + 2}, bl{2 * x, 2 * y + 2};
  const Node c{2 * x + 1, 2 * y + 1};
  const Node top{2 * x + 1, 2 * y}, right{2 * x + 2, 2 * y + 1}, bottom{2 * x + 1, 2 * y + 2},
      left{2 * x, 2 * y + 1};
  CellLegs legs;
  const auto add = [&](Node a, Node b, std::set<Segment>* role) {
    legs.segments.push_back(SegmentOf(a, b));
    if (role) role->insert(SegmentOf(a, b));
  };
  switch (style) {
    case StitchStyle::Cross:
    case StitchStyle::Double:
      add(c, tl, &legs.bottom), add(c, br, &legs.bottom), add(c, bl, &legs.top), add(c, tr, &legs.top);
      if (style == StitchStyle::Double)
        add(c, top, nullptr), add(c, bottom, nullptr), add(c, left, nullptr), add(c, right, nullptr);
      break;
    case StitchStyle::Upright:
      add(c, top, &legs.bottom), add(c, bottom, &legs.bottom), add(c, left, &legs.top),
          add(c, right, &legs.top);
      break;
    case StitchStyle::CrossHand:
      add(tl, br, &legs.bottom), add(bl, tr, &legs.top);
      break;
    case StitchStyle::Half:
      add(tl, br, &legs.bottom);
      break;
    case StitchStyle::AsSet:
      break;
  }
  return legs;
}

class StitchStyleFilesTest : public ::testing::TestWithParam<std::tuple<Chart, Style>> {
 protected:
  void SetUp() override {
    const auto& [chart, style] = GetParam();
    std::vector<test::DesignCell> cells;
    for (int y = 0; y < static_cast<int>(chart.rows.size()); ++y) {
      for (int x = 0; chart.rows[static_cast<std::size_t>(y)][x] != '\0'; ++x) {
        const char c = chart.rows[static_cast<std::size_t>(y)][x];
        width = std::max(width, x + 1);
        if (c != '.') cells.push_back({x, y, static_cast<std::int16_t>(c - 'a')});
      }
    }
    height = static_cast<int>(chart.rows.size());
    const std::vector<TAlphaColor> colours{0xFFC8102E, 0xFF05652D};
    design = test::InMemoryDesign(width, height, colours, cells);
    colorList = test::ColorListOf(colours);
    for (const test::DesignCell& cell : cells) cellsOf[cell.number].push_back({cell.x, cell.y});
    settings.SetWidthOfCrosses(3);
    settings.SetHeightOfCrosses(3);
    settings.SetThreadThik(0.3f);
    sewing.style = style.style;
    sewing.passes = style.passes;
  }

  // The file's needle holes on the node grid, stop by stop; every hole must be on a node.
  std::vector<Stop> ReadStops(const EmbFormat& format) const {
    const std::string name = "styled" + std::string(format.extension);
    const auto bytes = EncodeEmbFile(name, design, colorList, settings, nullptr, sewing);
    EXPECT_TRUE(bytes.has_value());
    std::vector<Stop> stops = test::ReadGridStops(format, *bytes, kNodeMm, FirstNode());
    for (const Stop& stop : stops)
      for (const auto& run : stop.holes)
        for (const test::Hole& hole : run)
          EXPECT_TRUE(std::abs(hole.x - std::round(hole.x)) < 0.07 &&
                      std::abs(hole.y - std::round(hole.y)) < 0.07)
              << "a hole off the 1.5 mm grid at " << hole.x << ", " << hole.y;
    return stops;
  }

  // The top-left needle hole the style makes on this chart.
  Node FirstNode() const {
    std::optional<Node> first;
    for (const auto& [number, cells] : cellsOf)
      for (const Node& cell : cells)
        for (const Segment& s : LegsOf(sewing.style, cell.first, cell.second).segments)
          for (const Node& n : {s.first, s.second}) {
            if (!first || n.first < first->first) first = Node{n.first, first ? first->second : n.second};
            if (n.second < first->second) first->second = n.second;
          }
    return *first;
  }

  // Cells touching by an edge (upright) or also by a corner.
  int Regions(const std::vector<Node>& cells) const {
    const bool corners = sewing.style != StitchStyle::Upright;
    std::set<Node> left(cells.begin(), cells.end());
    int regions = 0;
    while (!left.empty()) {
      ++regions;
      std::vector<Node> stack{*left.begin()};
      left.erase(left.begin());
      while (!stack.empty()) {
        const Node at = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            if (!corners && dx != 0 && dy != 0) continue;
            const auto found = left.find({at.first + dx, at.second + dy});
            if (found == left.end()) continue;
            stack.push_back(*found);
            left.erase(found);
          }
      }
    }
    return regions;
  }

  int width = 0;
  int height = 0;
  xkvFile design;
  std::vector<TColorSymbols> colorList;
  std::map<std::int16_t, std::vector<Node>> cellsOf;  // colour number -> cells
  TTargetSettings settings;
  SewingOptions sewing;
};

TEST_P(StitchStyleFilesTest, EveryLegGetsItsPassesAndNothingElseIsSewn) {
  for (const EmbFormat& format : EmbFormats()) {
    SCOPED_TRACE(format.extension);
    const std::vector<Stop> stops = ReadStops(format);
    ASSERT_EQ(stops.size(), cellsOf.size());
    std::set<std::int16_t> colours;
    for (const Stop& stop : stops) {
      std::map<Segment, int> passes;
      for (const auto& [a, b] : stop.stitches) ++passes[SegmentOf(a, b)];
      // The stop's colour: the one whose legs hold its first stitch.
      std::optional<std::int16_t> colour;
      std::map<Segment, int> expected;
      for (const auto& [number, cells] : cellsOf) {
        std::map<Segment, int> legs;
        for (const Node& cell : cells)
          for (const Segment& s : LegsOf(sewing.style, cell.first, cell.second).segments)
            legs[s] = sewing.passes;
        if (legs.count(passes.begin()->first)) {
          colour = number;
          expected = legs;
        }
      }
      ASSERT_TRUE(colour.has_value()) << "a stitch on no leg of the chart";
      EXPECT_TRUE(colours.insert(*colour).second) << "two stops of one colour";
      EXPECT_EQ(passes, expected) << "colour " << *colour;
    }
  }
}

// Legs corner to corner jump where no leg carries on: only the half-leg styles close every region.
using HalfLegStyleFilesTest = StitchStyleFilesTest;

TEST_P(HalfLegStyleFilesTest, EachRegionIsSewnAsOneClosedLine) {
  for (const EmbFormat& format : EmbFormats()) {
    SCOPED_TRACE(format.extension);
    const std::vector<Stop> stops = ReadStops(format);
    ASSERT_EQ(stops.size(), cellsOf.size());
    std::multiset<int> expected;
    for (const auto& [number, cells] : cellsOf) expected.insert(Regions(cells));
    std::multiset<int> runs;
    for (const Stop& stop : stops) {
      runs.insert(static_cast<int>(stop.runs.size()));
      for (const std::vector<Node>& run : stop.runs)
        EXPECT_EQ(run.front(), run.back()) << "a line that does not close";
    }
    EXPECT_EQ(runs, expected);
  }
}

using TopLegFilesTest = StitchStyleFilesTest;

TEST_P(TopLegFilesTest, TheTopLegIsFinishedAfterTheBottomLeg) {
  const bool crossHand = sewing.style == StitchStyle::CrossHand;
  for (const EmbFormat& format : EmbFormats()) {
    SCOPED_TRACE(format.extension);
    for (const Stop& stop : ReadStops(format)) {
      std::map<Segment, std::size_t> last;
      for (std::size_t i = 0; i < stop.stitches.size(); ++i)
        last[SegmentOf(stop.stitches[i].first, stop.stitches[i].second)] = i;
      for (const auto& [number, cells] : cellsOf) {
        for (const Node& cell : cells) {
          const CellLegs legs = LegsOf(sewing.style, cell.first, cell.second);
          if (!last.count(*legs.top.begin())) continue;  // another colour's stop
          std::size_t top = 0, bottom = 0;
          for (const Segment& s : legs.top) top = std::max(top, last[s]);
          for (const Segment& s : legs.bottom) bottom = std::max(bottom, last[s]);
          EXPECT_GT(top, bottom) << "cell " << cell.first << ", " << cell.second;
          if (crossHand) {
            // The whole bottom leg, every pass, before the first pass of the top leg.
            std::size_t firstTop = stop.stitches.size();
            for (std::size_t i = 0; i < stop.stitches.size(); ++i)
              if (legs.top.count(SegmentOf(stop.stitches[i].first, stop.stitches[i].second)))
                firstTop = std::min(firstTop, i);
            EXPECT_GT(firstTop, bottom) << "cell " << cell.first << ", " << cell.second;
          }
        }
      }
    }
  }
}

TEST_P(StitchStyleFilesTest, NoSewnStitchIsShorterThanAMillimetre) {
  for (const EmbFormat& format : EmbFormats()) {
    for (const Stop& stop : ReadStops(format)) {
      for (const auto& [a, b] : stop.stitches) {
        const double length = std::hypot(a.first - b.first, a.second - b.second) * kNodeMm;
        EXPECT_GE(length, 1.0) << format.extension;
      }
    }
  }
}

std::string Name(const ::testing::TestParamInfo<std::tuple<Chart, Style>>& info) {
  const auto& [chart, style] = info.param;
  return std::string(chart.name) + "_" + style.name;
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, StitchStyleFilesTest,
                         ::testing::Combine(::testing::ValuesIn(Charts()), ::testing::ValuesIn(Styles())),
                         Name);

INSTANTIATE_TEST_SUITE_P(EveryFormat, HalfLegStyleFilesTest,
                         ::testing::Combine(::testing::ValuesIn(Charts()),
                                            ::testing::ValuesIn(Where(Styles(), OfHalfLegs))),
                         Name);

// Crosses of whole legs finish every top leg last on any chart; crosses of half-legs where the
// route allows it.
INSTANTIATE_TEST_SUITE_P(WholeLegs, TopLegFilesTest,
                         ::testing::Combine(::testing::ValuesIn(Charts()),
                                            ::testing::ValuesIn(Where(Styles(), OfWholeLegsCrossed))),
                         Name);
INSTANTIATE_TEST_SUITE_P(HalfLegs, TopLegFilesTest,
                         ::testing::Combine(::testing::ValuesIn(Where(Charts(), NotJoinedByBottomCorners)),
                                            ::testing::ValuesIn(Where(Styles(), OfHalfLegsCrossed))),
                         Name);

}  // namespace
}  // namespace moraveen
