#include "stitches/NearestSites.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace moraveen {
namespace {

// Sites per leaf: a short scan beats descending further.
constexpr std::int32_t kLeafSites = 16;

std::int64_t Gap(std::int32_t value, std::int32_t low, std::int32_t high) {
  if (value < low) return static_cast<std::int64_t>(low) - value;
  if (value > high) return static_cast<std::int64_t>(value) - high;
  return 0;
}

}  // namespace

NearestSites::NearestSites(const std::vector<TPoint>& points, const std::vector<std::int32_t>& groups,
                           std::int32_t groupCount)
    : FCount(static_cast<std::int32_t>(points.size())),
      FPoints(points),
      FSite(points.size()),
      FAlive(points.size(), 1),
      FGroupStart(static_cast<std::size_t>(groupCount) + 1, 0) {
  std::iota(FSite.begin(), FSite.end(), 0);
  Build();
  for (const std::int32_t group : groups) ++FGroupStart[static_cast<std::size_t>(group) + 1];
  std::partial_sum(FGroupStart.begin(), FGroupStart.end(), FGroupStart.begin());
  FGroupPositions.resize(points.size());
  std::vector<std::int32_t> next(FGroupStart.begin(), FGroupStart.end() - 1);
  for (std::int32_t position = 0; position < FCount; ++position) {
    const std::int32_t group = groups[static_cast<std::size_t>(FSite[static_cast<std::size_t>(position)])];
    FGroupPositions[static_cast<std::size_t>(next[static_cast<std::size_t>(group)]++)] = position;
  }
}

// Ranges halve at every level, so all leaves lie at one depth and a node's range follows from
// its parent's: nothing but the split is stored per node.
void NearestSites::Build() {
  while ((static_cast<std::int64_t>(FCount) + (std::int64_t{1} << FLeafDepth) - 1) >> FLeafDepth > kLeafSites)
    ++FLeafDepth;
  const std::size_t nodes = std::size_t{2} << FLeafDepth;
  FSplit.assign(nodes, 0);
  FAxis.assign(nodes, 0);
  FWanted.assign(nodes, 0);
  if (FCount == 0) return;
  FBounds = {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
             std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
  for (const TPoint& p : FPoints) {
    FBounds = {std::min(FBounds.minX, p.X), std::min(FBounds.minY, p.Y), std::max(FBounds.maxX, p.X),
               std::max(FBounds.maxY, p.Y)};
  }
  // Points and site numbers move together while the ranges are split.
  struct Entry {
    TPoint at;
    std::int32_t site;
  };
  std::vector<Entry> entries(FPoints.size());
  for (std::size_t k = 0; k < entries.size(); ++k) entries[k] = {FPoints[k], static_cast<std::int32_t>(k)};
  struct Range {
    std::int32_t node, lo, hi, depth;
  };
  std::vector<Range> stack{{1, 0, FCount, 0}};
  while (!stack.empty()) {
    const Range r = stack.back();
    stack.pop_back();
    FWanted[static_cast<std::size_t>(r.node)] = r.hi - r.lo;
    if (r.depth == FLeafDepth || r.hi - r.lo < 2) continue;
    const auto first = entries.begin() + r.lo;
    const auto last = entries.begin() + r.hi;
    // Split the longer side, so long thin work still gives compact boxes.
    std::int32_t minX = first->at.X, maxX = first->at.X, minY = first->at.Y, maxY = first->at.Y;
    for (auto e = first; e != last; ++e) {
      minX = std::min(minX, e->at.X);
      maxX = std::max(maxX, e->at.X);
      minY = std::min(minY, e->at.Y);
      maxY = std::max(maxY, e->at.Y);
    }
    const bool acrossY = static_cast<std::int64_t>(maxY) - minY > static_cast<std::int64_t>(maxX) - minX;
    const std::int32_t mid = r.lo + (r.hi - r.lo) / 2;
    if (acrossY) {
      std::nth_element(first, entries.begin() + mid, last,
                       [](const Entry& a, const Entry& b) { return a.at.Y < b.at.Y; });
    } else {
      std::nth_element(first, entries.begin() + mid, last,
                       [](const Entry& a, const Entry& b) { return a.at.X < b.at.X; });
    }
    const TPoint& split = entries[static_cast<std::size_t>(mid)].at;
    FSplit[static_cast<std::size_t>(r.node)] = acrossY ? split.Y : split.X;
    FAxis[static_cast<std::size_t>(r.node)] = acrossY;
    stack.push_back({2 * r.node, r.lo, mid, r.depth + 1});
    stack.push_back({2 * r.node + 1, mid, r.hi, r.depth + 1});
  }
  for (std::size_t k = 0; k < entries.size(); ++k) {
    FPoints[k] = entries[k].at;
    FSite[k] = entries[k].site;
  }
}

std::optional<std::int32_t> NearestSites::Nearest(TPoint from) const {
  if (FCount == 0 || FWanted[1] == 0) return std::nullopt;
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
       k < FGroupStart[static_cast<std::size_t>(group) + 1]; ++k)
    RemoveAt(FGroupPositions[static_cast<std::size_t>(k)]);
}

void NearestSites::RemoveAt(std::int32_t position) {
  if (!FAlive[static_cast<std::size_t>(position)]) return;
  FAlive[static_cast<std::size_t>(position)] = 0;
  std::int32_t node = 1, lo = 0, hi = FCount;
  for (int depth = 0;; ++depth) {
    --FWanted[static_cast<std::size_t>(node)];
    if (depth == FLeafDepth || hi - lo < 2) return;
    const std::int32_t mid = lo + (hi - lo) / 2;
    if (position < mid) {
      node = 2 * node;
      hi = mid;
    } else {
      node = 2 * node + 1;
      lo = mid;
    }
  }
}

}  // namespace moraveen
