/*
 * Sews one cell from metrics taken from the settings, either as two corner-to-corner legs or as
 * pairs of vertical passes ct apart, and leaves out jumps that a single stitch can cover.
 */
#include "stitches/CellStitcher.h"

#include <cstdlib>

namespace moraveen {

CellStitcher::CellStitcher(const TTargetSettings& settings)
    : FLikeCross(settings.StitchLikeCross()), FMetrics(CellMetrics::From(settings)) {}

void CellStitcher::addJump(EmbPattern& pattern, TPoint current, TPoint jumpP) const {
  const std::int64_t dx = static_cast<std::int64_t>(jumpP.X) - current.X;
  const std::int64_t dy = static_cast<std::int64_t>(jumpP.Y) - current.Y;
  // The differences are taken in 64 bits so that far-apart points cannot overflow; a move of
  // exactly one cell, such as 20 across with cw 20, gets no jump.
  if (std::abs(dx) > FMetrics.cw || std::abs(dy) > FMetrics.ch) {
    pattern.addStitchAbs(jumpP.X, jumpP.Y, JUMP);
    ++pattern.Jumps;
  }
}

TPoint CellStitcher::DrawCrossStitch(EmbPattern& pattern, std::int32_t x, std::int32_t y) {
  CellStitches(x, y, FCellPoints);
  for (const TPoint& p : FCellPoints) pattern.addStitchAbs(p.X, p.Y, STITCH);
  // With no points, as when the pass count is zero or less, the needle is taken to stay at the
  // cell's top-left corner.
  return FCellPoints.empty() ? TPoint{FMetrics.cw * x, FMetrics.ch * y} : FCellPoints.back();
}

void CellStitcher::CellStitches(std::int32_t x, std::int32_t y, std::vector<TPoint>& points) const {
  const std::int32_t cw = FMetrics.cw;
  const std::int32_t ch = FMetrics.ch;
  const std::int32_t x0 = cw * x;
  const std::int32_t y0 = ch * y;
  points.clear();
  if (FLikeCross) {
    points.insert(points.end(), {{x0, y0}, {x0 + cw, y0 + ch}, {x0, y0 + ch}, {x0 + cw, y0}});
    return;
  }
  // Passes go down and up in pairs, so an odd pass count is rounded up to even.
  for (std::int32_t i = 0; i < FMetrics.N;) {
    // With N 3 and ct 5, the passes fall at x0, x0+5, x0+10 and x0+15, and each pair goes down and
    // then back up.
    const std::int32_t down = x0 + FMetrics.ct * i++;
    const std::int32_t up = x0 + FMetrics.ct * i++;
    points.insert(points.end(), {{down, y0}, {down, y0 + ch}, {up, y0 + ch}, {up, y0}});
  }
}

}  // namespace moraveen
