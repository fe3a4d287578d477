#pragma once

// Where to go next: the points a route may start from, grouped by the part of the work they
// start, and the nearest one to the needle among the parts not sewn yet. With few parts the
// searches scan the points; with more, a k-d tree is built whose nodes know whether any point
// below them is still wanted, so a sewn part costs nothing to the searches after it.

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
  // numbered. None when every group is removed. A search may build the tree.
  std::optional<std::int32_t> Nearest(TPoint from);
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
  std::optional<std::int32_t> Scan(TPoint from) const;
  std::optional<std::int32_t> Search(TPoint from);

  std::int32_t FCount = 0;
  std::int32_t FLive = 0;
  std::vector<std::int32_t> FGroupStart;
  std::vector<std::int32_t> FGroupSites;
  // Until the tree is built, positions are site numbers; building moves the sites.
  std::int32_t FScans = 0;
  bool FBuilt = false;
  int FLeafDepth = 0;
  std::vector<TPoint> FPoints;          // by position
  std::vector<std::int32_t> FSite;      // the site number at each position
  std::vector<std::int32_t> FPosition;  // by site
  std::vector<std::uint8_t> FAlive;     // by position
  std::vector<std::int32_t> FSplit;     // by node (1 is the root, 2k and 2k + 1 its children)
  std::vector<std::uint8_t> FAxis;      // by node: 0 splits across x, 1 down y
  std::vector<std::int32_t> FWanted;    // by node: a leaf's live sites, an inner node's children with any
  std::vector<std::int32_t> FLeafOf;    // by position
  Box FBounds{0, 0, 0, 0};
  std::vector<Visit> FStack;
};

}  // namespace moraveen
