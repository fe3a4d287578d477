#include "stitches/TravelOrder.h"

#include <algorithm>
#include <limits>

namespace moraveen {
namespace {

// The longest stitch inside one cell: every plain conversion of a cell makes it.
std::int64_t LongestCellStitch2(const CellStitcher& cells) {
  std::vector<TPoint> points;
  cells.CellStitches(0, 0, points);
  std::int64_t longest = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    longest = std::max(longest, Distance2(points[i - 1], points[i]));
  return longest;
}

}  // namespace

TravelOrder::TravelOrder(EmbPattern& pattern, const CellStitcher& cells, std::int32_t width,
                         std::int32_t height)
    : FPattern(pattern),
      FCells(cells),
      FWidth(std::max(width, 0)),
      FHeight(std::max(height, 0)),
      FReach2(LongestCellStitch2(cells)),
      FState(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), Other) {}

TPoint TravelOrder::Sew(const std::vector<TPoint>& cells, std::optional<TPoint> needle) {
  for (const TPoint& cell : cells) StateOf(cell) = Unsewn;
  FLeft = static_cast<std::int64_t>(cells.size());
  FNeedle = needle;
  while (FLeft > 0) SewRegion(NearestUnsewn());
  for (const TPoint& cell : cells) StateOf(cell) = Other;
  return FNeedle.value_or(TPoint{});
}

// Rings of cells around the needle, nearest first; a ring further out can still hold a nearer
// cell than the first one found, until its inner edge lies beyond that cell.
TPoint TravelOrder::NearestUnsewn() const {
  const CellMetrics& m = FCells.Metrics();
  const TPoint needle = FNeedle.value_or(TPoint{});
  const std::int32_t cx = std::clamp(needle.X / std::max(m.cw, 1), 0, FWidth - 1);
  const std::int32_t cy = std::clamp(needle.Y / std::max(m.ch, 1), 0, FHeight - 1);
  const std::int64_t unit = std::max<std::int64_t>(std::min(m.cw, m.ch), 1);
  TPoint best{-1, -1};
  std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
  const auto consider = [&](std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
    const TPoint cell{x, y};
    if (FState[static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
               static_cast<std::size_t>(x)] != Unsewn)
      return;
    const std::int64_t d = Distance2(needle, {m.cw * x, m.ch * y});
    if (d < bestDistance) {
      bestDistance = d;
      best = cell;
    }
  };
  const std::int32_t rings = std::max(FWidth, FHeight);
  for (std::int32_t r = 0; r <= rings; ++r) {
    const std::int64_t inner = (r - 1) * unit;
    if (best.X >= 0 && r > 1 && inner * inner > bestDistance) break;
    const std::int32_t left = std::max(cx - r, 0);
    const std::int32_t right = std::min(cx + r, FWidth - 1);
    for (std::int32_t x = left; x <= right; ++x) {
      consider(x, cy - r);
      if (r > 0) consider(x, cy + r);
    }
    const std::int32_t top = std::max(cy - r + 1, 0);
    const std::int32_t bottom = std::min(cy + r - 1, FHeight - 1);
    for (std::int32_t y = top; r > 0 && y <= bottom; ++y) {
      consider(cx - r, y);
      consider(cx + r, y);
    }
  }
  return best;
}

// A walk over the region that goes on along the row, turns down or up and comes back the other
// way; where it is stuck it travels back along its own path to the last cell with a neighbour
// left, so that the whole region is one run.
void TravelOrder::SewRegion(TPoint entry) {
  FDirection = 1;
  FStack.assign(1, entry);
  FRoute.assign(1, entry);
  SewCell(FRoute);
  while (!FStack.empty()) {
    if (const std::optional<TPoint> next = NextNeighbour(FStack.back())) {
      FRoute.push_back(*next);
      SewCell(FRoute);
      FStack.push_back(*next);
      FRoute.assign(1, *next);
    } else {
      FStack.pop_back();
      if (!FStack.empty()) FRoute.push_back(FStack.back());
    }
  }
}

std::optional<TPoint> TravelOrder::NextNeighbour(TPoint cell) {
  const TPoint along{cell.X + FDirection, cell.Y};
  if (IsUnsewn(along)) return along;
  for (const std::int32_t dy : {1, -1}) {
    const TPoint turn{cell.X, cell.Y + dy};
    if (IsUnsewn(turn)) {
      FDirection = -FDirection;
      return turn;
    }
  }
  const TPoint back{cell.X - FDirection, cell.Y};
  if (IsUnsewn(back)) {
    FDirection = -FDirection;
    return back;
  }
  return std::nullopt;
}

// `route` runs from the cell sewn last over neighbouring cells to the cell to sew; a route of one
// cell enters a new region.
void TravelOrder::SewCell(const std::vector<TPoint>& route) {
  const TPoint cell = route.back();
  StateOf(cell) = Sewn;
  --FLeft;
  FCells.CellStitches(cell.X, cell.Y, FPoints);
  if (FPoints.empty()) return;
  if (FNeedle && Distance2(*FNeedle, FPoints.back()) < Distance2(*FNeedle, FPoints.front()))
    std::reverse(FPoints.begin(), FPoints.end());
  const TPoint start = FPoints.front();
  if (!FNeedle) {
    // Nothing to carry the thread from: the way from the machine's origin is never sewn.
    if (start != TPoint{}) Stitch(start, JUMP);
  } else if (route.size() < 2 || !Travel(route, start)) {
    if (Distance2(*FNeedle, start) > FReach2) Stitch(start, JUMP);
  }
  for (const TPoint& p : FPoints) Stitch(p, STITCH);
  FNeedle = FPoints.back();
}

// Stitches from the needle over the points of the route's cells, each stitch within two
// neighbouring cells and no longer than a cell's own, to within one stitch of `start` (the cell's
// first stitch goes there). False where no such stitch gets nearer.
bool TravelOrder::Travel(const std::vector<TPoint>& route, TPoint start) {
  TPoint at = *FNeedle;
  // Mostly the cell before is a neighbour that ends where this one starts, or next to it.
  if (Distance2(at, start) <= FReach2) return true;
  FCells.CellStitches(route[0].X, route[0].Y, FScratch);
  for (std::size_t i = 1; i < route.size(); ++i) {
    FCandidates.assign(FScratch.begin(), FScratch.end());
    FCells.CellStitches(route[i].X, route[i].Y, FScratch);
    FCandidates.insert(FCandidates.end(), FScratch.begin(), FScratch.end());
    const bool last = i + 1 == route.size();
    TPoint goal = start;
    if (!last) {
      goal = *std::min_element(FScratch.begin(), FScratch.end(),
                               [&](TPoint a, TPoint b) { return Distance2(at, a) < Distance2(at, b); });
    }
    const bool reached = Hop(at, goal, !last);
    FNeedle = at;
    if (!reached) return false;
  }
  return true;
}

bool TravelOrder::Hop(TPoint& at, TPoint goal, bool stitchGoal) {
  while (at != goal) {
    if (Distance2(at, goal) <= FReach2) {
      if (stitchGoal) Stitch(goal, STITCH);
      at = goal;
      return true;
    }
    const std::int64_t now = Distance2(at, goal);
    const TPoint* best = nullptr;
    for (const TPoint& c : FCandidates) {
      if (Distance2(at, c) <= FReach2 && Distance2(c, goal) < (best ? Distance2(*best, goal) : now))
        best = &c;
    }
    if (best == nullptr) return false;
    at = *best;
    Stitch(at, STITCH);
  }
  return true;
}

}  // namespace moraveen
