#pragma once

// Where to go next: the points a route may start from, grouped by the part of the work they
// start, and the nearest one to the needle among the parts not sewn yet. A k-d tree whose nodes
// count the points still wanted, so a sewn part costs nothing to the searches after it.

#include <cstdint>
#include <optional>
#include <vector>

#include "design/UTypes.h"

namespace moraveen {

class NearestSites {
 public:
  // Site k stands at points[k] and belongs to group groups[k], one of 0..groupCount-1.
  NearestSites(const std::vector<TPoint>& points, const std::vector<std::int32_t>& groups,
               std::int32_t groupCount);

  // The site nearest `from` among the groups not removed; of equally near ones the lowest
  // numbered. None when every group is removed.
  std::optional<std::int32_t> Nearest(TPoint from) const;
  void RemoveGroup(std::int32_t group);

 private:
  struct Box {
    std::int32_t minX, minY, maxX, maxY;
  };
  struct Visit {
    std::int32_t node, lo, hi, depth;
    Box box;
  };

  void Build();
  void RemoveAt(std::int32_t position);

  std::int32_t FCount = 0;
  int FLeafDepth = 0;
  std::vector<TPoint> FPoints;        // by position in the tree
  std::vector<std::int32_t> FSite;    // the site number at each position
  std::vector<std::uint8_t> FAlive;   // by position
  std::vector<std::int32_t> FSplit;   // by node (1 is the root, 2k and 2k + 1 its children)
  std::vector<std::uint8_t> FAxis;    // by node: 0 splits across x, 1 down y
  std::vector<std::int32_t> FWanted;  // by node: the live sites below it
  std::vector<std::int32_t> FGroupStart;
  std::vector<std::int32_t> FGroupPositions;
  Box FBounds{0, 0, 0, 0};
  mutable std::vector<Visit> FStack;
};

}  // namespace moraveen
