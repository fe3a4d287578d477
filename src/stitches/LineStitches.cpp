/*
 * Maps half-cell grid points to pattern units, and appends straight stitches in order, turning a
 * stitch round when its end is where the needle stands so that it follows on without a jump.
 */
#include "stitches/LineStitches.h"

#include <utility>

#include "stitches/StitchGraph.h"

namespace moraveen {

TPoint LinePoint(const CellMetrics& metrics, StitchStyle style, TPoint halfCells) {
  if (style != StitchStyle::AsSet) return HalfGridPoint(metrics, halfCells.X, halfCells.Y);
  return {metrics.hw * halfCells.X, metrics.hh * halfCells.Y};
}

TPoint SewLineStitches(EmbPattern& pattern, const std::vector<LineStitch>& stitches,
                       std::optional<TPoint> needle) {
  for (LineStitch stitch : stitches) {
    if (stitch.from == stitch.to) continue;  // a stitch of no length sews nothing
    // Only the loop's copy is turned; an empty needle equals no point, so nothing is swapped.
    if (needle == stitch.to) std::swap(stitch.from, stitch.to);
    EnterAt(pattern, stitch.from, needle);
    pattern.addStitchAbs(stitch.to.X, stitch.to.Y, STITCH);
    needle = stitch.to;
  }
  return needle.value_or(TPoint{});
}

}  // namespace moraveen
