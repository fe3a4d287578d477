// The indexes the routes lean on: whole points to dense numbers, the cells around each cell of a
// colour, and the nearest start left among the parts not sewn yet.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "stitches/CellNeighbours.h"
#include "stitches/NearestSites.h"
#include "stitches/PointIndex.h"

namespace moraveen {
namespace {

TEST(PointIndex, KeepsEveryPointsFirstNumberThroughGrowth) {
  PointIndex index;
  std::vector<TPoint> points;
  for (std::int32_t y = -40; y < 40; ++y)
    for (std::int32_t x = -3; x < 300; x += 7) points.push_back({x, y});
  for (std::size_t k = 0; k < points.size(); ++k)
    ASSERT_EQ(index.Insert(points[k], static_cast<std::int32_t>(k)), static_cast<std::int32_t>(k));
  // Every point held keeps its first number; a point not held takes the one given.
  for (std::size_t k = 0; k < points.size(); ++k)
    ASSERT_EQ(index.Insert(points[k], 999999), static_cast<std::int32_t>(k));
  EXPECT_EQ(index.size(), points.size());
  EXPECT_EQ(index.Insert({-4, 0}, 777777), 777777);
  EXPECT_EQ(index.Insert({0, 40}, 888888), 888888);
  EXPECT_EQ(index.size(), points.size() + 2);
}

// Against a look-up of every neighbour, over scattered cells with gaps and diagonal contacts, given
// row by row and shuffled.
TEST(CellNeighbours, FindsTheCellsAroundEachCellInAnyOrder) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    std::set<std::pair<std::int32_t, std::int32_t>> taken;
    for (int k = 0; k < 400; ++k)
      taken.insert({static_cast<std::int32_t>(random() % 30), static_cast<std::int32_t>(random() % 30) - 5});
    std::vector<TPoint> cells;
    for (const auto& [y, x] : taken) cells.push_back({x, y});
    for (const bool shuffled : {false, true}) {
      if (shuffled) std::shuffle(cells.begin(), cells.end(), random);
      const std::vector<std::int32_t> order = RowByRow(cells);
      for (std::size_t k = 1; k < order.size(); ++k)
        ASSERT_TRUE(CellBefore(cells[static_cast<std::size_t>(order[k - 1])],
                               cells[static_cast<std::size_t>(order[k])]));
      const std::vector<std::int32_t> around = CellNeighbours(cells, order);
      for (std::size_t k = 0; k < cells.size(); ++k) {
        for (std::size_t slot = 0; slot < 8; ++slot) {
          const TPoint at{cells[k].X + kNeighbourOffset[slot].X, cells[k].Y + kNeighbourOffset[slot].Y};
          const auto there = std::find(cells.begin(), cells.end(), at);
          const std::int32_t expected =
              there == cells.end() ? -1 : static_cast<std::int32_t>(there - cells.begin());
          ASSERT_EQ(around[8 * k + slot], expected) << "seed " << seed << " cell " << k << " slot " << slot;
          ASSERT_EQ(FindCell(cells, order, at), expected);
        }
      }
    }
  }
}

// Against a scan of every live site, over clustered points with repeats, while groups go: with
// many groups the tree is built for the first search; with few the searches scan the sites until
// they outnumber the groups, and the tree is built over sites some of which are gone.
class NearestSitesAgrees : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(NearestSitesAgrees, WithAFullScanWhileGroupsAreRemoved) {
  const std::int32_t groupCount = GetParam();
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    std::vector<TPoint> points;
    std::vector<std::int32_t> groups;
    for (int k = 0; k < 900; ++k) {
      const std::int32_t group = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(groupCount));
      points.push_back({static_cast<std::int32_t>(group * 37 % 500 + random() % 40),
                        static_cast<std::int32_t>(group * 91 % 300 + random() % 40)});
      groups.push_back(group);
    }
    NearestSites sites(points, groups, groupCount);
    std::vector<bool> removed(static_cast<std::size_t>(groupCount), false);
    for (int round = 0; round < groupCount; ++round) {
      for (int probe = 0; probe < 5; ++probe) {
        const TPoint from{static_cast<std::int32_t>(random() % 700) - 100,
                          static_cast<std::int32_t>(random() % 500) - 100};
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        std::int32_t expected = -1;
        for (std::size_t k = 0; k < points.size(); ++k) {
          if (removed[static_cast<std::size_t>(groups[k])]) continue;
          const std::int64_t dx = points[k].X - from.X, dy = points[k].Y - from.Y;
          if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            expected = static_cast<std::int32_t>(k);
          }
        }
        ASSERT_EQ(sites.Nearest(from), expected < 0 ? std::nullopt : std::optional(expected))
            << "seed " << seed << " round " << round;
      }
      const auto gone = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(groupCount));
      sites.RemoveGroup(gone);
      removed[static_cast<std::size_t>(gone)] = true;
    }
    for (std::int32_t g = 0; g < groupCount; ++g) sites.RemoveGroup(g);
    EXPECT_EQ(sites.Nearest({0, 0}), std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, NearestSitesAgrees, ::testing::Values(60, 8),
                         [](const auto& info) { return std::to_string(info.param) + "_groups"; });

TEST(NearestSites, NoSitesFindsNothing) {
  NearestSites sites({}, {}, 0);
  EXPECT_EQ(sites.Nearest({5, 5}), std::nullopt);
}

}  // namespace
}  // namespace moraveen
