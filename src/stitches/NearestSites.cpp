#include "stitches/NearestSites.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace moraveen {
namespace {

// With few groups there are few searches (a search mostly comes before a group is removed), and
// scanning every site for each is cheaper than building the tree: a scan costs a few steps a site,
// the tree a few dozen. More searches than that build it all the same.
constexpr std::int32_t kFewGroups = 16;

// Sites per leaf: a short scan beats descending further, and the searches are few beside the
// sites (about one for each part of the work).
constexpr std::int32_t kLeafSites = 64;

std::int64_t Gap(std::int32_t value, std::int32_t low, std::int32_t high) {
  if (value < low) return static_cast<std::int64_t>(low) - value;
  if (value > high) return static_cast<std::int64_t>(value) - high;
  return 0;
}

}  // namespace

NearestSites::NearestSites(const std::vector<TPoint>& points, const std::vector<std::int32_t>& groups,
                           std::int32_t groupCount)
    : FCount(static_cast<std::int32_t>(points.size())),
      FLive(FCount),
      FGroupStart(static_cast<std::size_t>(groupCount) + 1, 0),
      FPoints(points),
      FAlive(points.size(), 1) {
  for (const std::int32_t group : groups) ++FGroupStart[static_cast<std::size_t>(group) + 1];
  std::partial_sum(FGroupStart.begin(), FGroupStart.end(), FGroupStart.begin());
  FGroupSites.resize(points.size());
  std::vector<std::int32_t> next(FGroupStart.begin(), FGroupStart.end() - 1);
  for (std::int32_t site = 0; site < FCount; ++site)
    FGroupSites[static_cast<std::size_t>(
        next[static_cast<std::size_t>(groups[static_cast<std::size_t>(site)])]++)] = site;
}

std::optional<std::int32_t> NearestSites::Nearest(TPoint from) {
  if (FLive == 0) return std::nullopt;
  const auto groupCount = static_cast<std::int32_t>(FGroupStart.size()) - 1;
  if (!FBuilt && groupCount <= kFewGroups && FScans < kFewGroups) {
    ++FScans;
    return Scan(from);
  }
  if (!FBuilt) Build();
  return Search(from);
}

std::optional<std::int32_t> NearestSites::Scan(TPoint from) const {
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  std::int32_t bestSite = -1;
  // Positions are site numbers: the first of equally near sites is the lowest numbered.
  for (std::int32_t site = 0; site < FCount; ++site) {
    if (!FAlive[static_cast<std::size_t>(site)]) continue;
    const std::int64_t d = Distance2(from, FPoints[static_cast<std::size_t>(site)]);
    if (d < best) {
      best = d;
      bestSite = site;
    }
  }
  return bestSite;
}

// Ranges halve at every level, so all leaves lie at one depth and a node's range follows from
// its parent's: nothing but the split is stored per node. A node splits the longer side of its
// box, so long thin work still gives compact boxes.
void NearestSites::Build() {
  FBuilt = true;
  while ((static_cast<std::int64_t>(FCount) + (std::int64_t{1} << FLeafDepth) - 1) >> FLeafDepth > kLeafSites)
    ++FLeafDepth;
  const std::size_t nodes = std::size_t{2} << FLeafDepth;
  FSplit.assign(nodes, 0);
  FAxis.assign(nodes, 0);
  FWanted.assign(nodes, 0);
  FLeafOf.assign(static_cast<std::size_t>(FCount), 0);
  FBounds = {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
             std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
  for (const TPoint& p : FPoints) {
    FBounds = {std::min(FBounds.minX, p.X), std::min(FBounds.minY, p.Y), std::max(FBounds.maxX, p.X),
               std::max(FBounds.maxY, p.Y)};
  }
  // Points, site numbers and whether they are wanted move together while the ranges are split.
  struct Entry {
    TPoint at;
    std::int32_t site;
    std::uint8_t alive;
  };
  std::vector<Entry> entries(FPoints.size());
  for (std::size_t k = 0; k < entries.size(); ++k)
    entries[k] = {FPoints[k], static_cast<std::int32_t>(k), FAlive[k]};
  std::vector<Visit> stack{{1, 0, FCount, 0, FBounds}};
  std::vector<std::int32_t> inner;  // parents before their children
  while (!stack.empty()) {
    const Visit r = stack.back();
    stack.pop_back();
    if (r.depth == FLeafDepth || r.hi - r.lo < 2) {
      for (std::int32_t k = r.lo; k < r.hi; ++k) {
        FLeafOf[static_cast<std::size_t>(k)] = r.node;
        FWanted[static_cast<std::size_t>(r.node)] += entries[static_cast<std::size_t>(k)].alive;
      }
      continue;
    }
    inner.push_back(r.node);
    const bool acrossY = static_cast<std::int64_t>(r.box.maxY) - r.box.minY >
                         static_cast<std::int64_t>(r.box.maxX) - r.box.minX;
    const auto first = entries.begin() + r.lo;
    const auto last = entries.begin() + r.hi;
    const std::int32_t mid = r.lo + (r.hi - r.lo) / 2;
    if (acrossY) {
      std::nth_element(first, entries.begin() + mid, last,
                       [](const Entry& a, const Entry& b) { return a.at.Y < b.at.Y; });
    } else {
      std::nth_element(first, entries.begin() + mid, last,
                       [](const Entry& a, const Entry& b) { return a.at.X < b.at.X; });
    }
    const TPoint& at = entries[static_cast<std::size_t>(mid)].at;
    const std::int32_t split = acrossY ? at.Y : at.X;
    FSplit[static_cast<std::size_t>(r.node)] = split;
    FAxis[static_cast<std::size_t>(r.node)] = acrossY;
    Visit low{2 * r.node, r.lo, mid, r.depth + 1, r.box};
    Visit high{2 * r.node + 1, mid, r.hi, r.depth + 1, r.box};
    (acrossY ? low.box.maxY : low.box.maxX) = split;
    (acrossY ? high.box.minY : high.box.minX) = split;
    stack.push_back(low);
    stack.push_back(high);
  }
  // An inner node counts its children that hold live sites, a leaf its live sites.
  for (auto node = inner.rbegin(); node != inner.rend(); ++node) {
    const auto k = static_cast<std::size_t>(*node);
    FWanted[k] = (FWanted[2 * k] > 0 ? 1 : 0) + (FWanted[2 * k + 1] > 0 ? 1 : 0);
  }
  FSite.resize(entries.size());
  FPosition.resize(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    FPoints[k] = entries[k].at;
    FSite[k] = entries[k].site;
    FAlive[k] = entries[k].alive;
    FPosition[static_cast<std::size_t>(entries[k].site)] = static_cast<std::int32_t>(k);
  }
}

std::optional<std::int32_t> NearestSites::Search(TPoint from) {
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  std::int32_t bestSite = -1;
  const auto bound = [&](const Box& box) {
    const std::int64_t dx = Gap(from.X, box.minX, box.maxX);
    const std::int64_t dy = Gap(from.Y, box.minY, box.maxY);
    return dx * dx + dy * dy;
  };
  FStack.assign(1, {1, 0, FCount, 0, FBounds});
  while (!FStack.empty()) {
    const Visit v = FStack.back();
    FStack.pop_back();
    if (FWanted[static_cast<std::size_t>(v.node)] == 0 || bound(v.box) > best) continue;
    if (v.depth == FLeafDepth || v.hi - v.lo < 2) {
      for (std::int32_t k = v.lo; k < v.hi; ++k) {
        if (!FAlive[static_cast<std::size_t>(k)]) continue;
        const std::int64_t d = Distance2(from, FPoints[static_cast<std::size_t>(k)]);
        const std::int32_t site = FSite[static_cast<std::size_t>(k)];
        if (d < best || (d == best && site < bestSite)) {
          best = d;
          bestSite = site;
        }
      }
      continue;
    }
    const std::int32_t split = FSplit[static_cast<std::size_t>(v.node)];
    const bool acrossY = FAxis[static_cast<std::size_t>(v.node)] != 0;
    const std::int32_t mid = v.lo + (v.hi - v.lo) / 2;
    Visit low{2 * v.node, v.lo, mid, v.depth + 1, v.box};
    Visit high{2 * v.node + 1, mid, v.hi, v.depth + 1, v.box};
    (acrossY ? low.box.maxY : low.box.maxX) = split;
    (acrossY ? high.box.minY : high.box.minX) = split;
    // The nearer side is searched first, so the farther one is mostly cut off.
    const bool lowFirst = (acrossY ? from.Y : from.X) < split;
    FStack.push_back(lowFirst ? high : low);
    FStack.push_back(lowFirst ? low : high);
  }
  return bestSite;
}

void NearestSites::RemoveGroup(std::int32_t group) {
  for (std::int32_t k = FGroupStart[static_cast<std::size_t>(group)];
       k < FGroupStart[static_cast<std::size_t>(group) + 1]; ++k) {
    const std::int32_t site = FGroupSites[static_cast<std::size_t>(k)];
    const std::int32_t position = FBuilt ? FPosition[static_cast<std::size_t>(site)] : site;
    if (!FAlive[static_cast<std::size_t>(position)]) continue;
    FAlive[static_cast<std::size_t>(position)] = 0;
    --FLive;
    if (!FBuilt) continue;
    // Up from the leaf while a node empties: each node empties once.
    for (std::int32_t node = FLeafOf[static_cast<std::size_t>(position)];
         node >= 1 && --FWanted[static_cast<std::size_t>(node)] == 0; node /= 2) {
    }
  }
}

}  // namespace moraveen
