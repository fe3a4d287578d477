#pragma once

// The stitch graph of the new styles: every stitch runs between points of the half-cell grid
// (cell corners, centres and edge midpoints), so neighbouring crosses share their holes. A cell
// contributes spokes, segments from its centre to a corner or an edge midpoint; a full leg is
// the two spokes of one diagonal sewn as one stitch.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "design/UTypes.h"
#include "stitches/Interfaces.h"
#include "stitches/StitchStyle.h"

namespace moraveen {

// Node (i, j) of the half-cell grid, i in 0..2*width and j in 0..2*height: even indices are cell
// corners, odd ones centres and midpoints. Every new style and its back stitches use this grid.
// Inline: a route asks for it at every stitch.
inline TPoint HalfGridPoint(const CellMetrics& metrics, std::int32_t i, std::int32_t j) {
  return {metrics.cw * (i / 2) + (i % 2 != 0 ? metrics.hw : 0),
          metrics.ch * (j / 2) + (j % 2 != 0 ? metrics.hh : 0)};
}

// The shortest stitch, in millimetres, `style` sews at these metrics: a half-leg (cross), a half of
// the upright cross (upright), the shorter of both (double) or a full leg (cross-hand, half). With
// odd cell sizes the centre is not halfway, so the shorter side counts. Infinite for `AsSet`,
// which is not sewn from this grid.
double ShortestStyleStitchMm(StitchStyle style, const CellMetrics& metrics);

// The eight spokes of a cell, numbered: the corners clockwise from the top left, then the edge
// midpoints clockwise from the top.
enum Spoke : std::uint8_t {
  kTopLeft,
  kTopRight,
  kBottomRight,
  kBottomLeft,
  kTopMid,
  kRightMid,
  kBottomMid,
  kLeftMid,
};
using SpokeMask = std::uint8_t;

constexpr SpokeMask SpokeBit(int spoke) { return static_cast<SpokeMask>(1u << spoke); }

// Where each spoke ends, in half-grid steps from the cell's centre.
inline constexpr std::array<TPoint, 8> kSpokeStep{
    {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

constexpr SpokeMask kCornerSpokes = 0x0F;
constexpr SpokeMask kMidSpokes = 0xF0;
constexpr SpokeMask kSlashSpokes = SpokeBit(kTopRight) | SpokeBit(kBottomLeft);
constexpr SpokeMask kBackslashSpokes = SpokeBit(kTopLeft) | SpokeBit(kBottomRight);
constexpr SpokeMask kHorizontalSpokes = SpokeBit(kLeftMid) | SpokeBit(kRightMid);
constexpr SpokeMask kVerticalSpokes = SpokeBit(kTopMid) | SpokeBit(kBottomMid);

// The spoke towards corner (dx, dy) of a cell, each 0 or 1: the corner a quarter stitch lies at.
Spoke CornerSpoke(std::int32_t dx, std::int32_t dy);
// Half-grid node at the end of `spoke` of cell (x, y).
inline TPoint SpokeEnd(TPoint cell, int spoke) {
  return {2 * cell.X + 1 + kSpokeStep[static_cast<std::size_t>(spoke)].X,
          2 * cell.Y + 1 + kSpokeStep[static_cast<std::size_t>(spoke)].Y};
}
inline TPoint CentreOf(TPoint cell) { return {2 * cell.X + 1, 2 * cell.Y + 1}; }

// The two corner spokes of the leg sewn last ('/' or '\').
constexpr SpokeMask TopDiagonal(TopLeg topLeg) {
  return topLeg == TopLeg::Slash ? kSlashSpokes : kBackslashSpokes;
}
constexpr SpokeMask BottomDiagonal(TopLeg topLeg) {
  return topLeg == TopLeg::Slash ? kBackslashSpokes : kSlashSpokes;
}

// The spokes a whole cell of `style` covers (a full leg covers both spokes of its diagonal).
SpokeMask CellSpokes(StitchStyle style, TopLeg topLeg);
// The spokes of a whole cell's top: the top diagonal, the horizontal bar for upright.
SpokeMask CellTopSpokes(StitchStyle style, TopLeg topLeg);

// Appends a route to a pattern and knows where the needle stands. Stitches are
// handed to the pattern in batches: Flush hands over the last of them.
class NeedlePath {
 public:
  // `needle` is where the needle stands; none for the machine's origin.
  NeedlePath(EmbPattern& pattern, const CellMetrics& metrics, std::optional<TPoint> needle);

  // Starts a line at half-grid node `node` (EnterAt).
  void Enter(TPoint node);
  // One stitch to point `at`, in pattern units: a half-grid node's PointOf. Nodes coincide only at
  // cell sizes the styles refuse; no stitch is made where the needle already is.
  void StitchToPoint(TPoint at) {
    if (at == FNeedle) return;
    FStitches.push_back(at);
    FNeedle = at;
    if (FStitches.size() == kBatch) Flush();
  }
  // Hands the stitches made so far to the pattern.
  void Flush();
  // Where the needle stands; the machine's origin before the first stitch.
  TPoint Needle() const { return FNeedle.value_or(TPoint{}); }
  TPoint PointOf(TPoint node) const { return HalfGridPoint(FMetrics, node.X, node.Y); }

 private:
  // Small enough to stay in the cache between the route and the pattern.
  static constexpr std::size_t kBatch = 4096;

  EmbPattern& FPattern;
  const CellMetrics FMetrics;
  std::optional<TPoint> FNeedle;
  std::vector<TPoint> FStitches;  // not yet in the pattern
};

// Enters point `at` (pattern units) from the needle (nullopt: the machine's origin): a jump and a
// landing stitch there; only the stitch when the needle is there but the thread is not yet held
// (the machine's start, a colour change); nothing when the last stitch ended there. The landing
// stitch is the first hole of what follows.
void EnterAt(EmbPattern& pattern, TPoint at, std::optional<TPoint> needle);

}  // namespace moraveen
