#include "stitches/FrenchKnots.h"

#include <algorithm>
#include <cstdint>

#include "stitches/LineStitches.h"

namespace moraveen {
namespace {

// Twice round a small diamond, then back to the point: eight stitches over one spot.
void SewKnot(EmbPattern& pattern, TPoint at) {
  constexpr std::int32_t r = kKnotReach;
  const TPoint round[] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
  for (int lap = 0; lap < 2; ++lap)
    for (const TPoint& offset : round) pattern.addStitchAbs(at.X + offset.X, at.Y + offset.Y, STITCH);
  pattern.addStitchAbs(at.X, at.Y, STITCH);
}

}  // namespace

TPoint SewFrenchKnots(EmbPattern& pattern, std::vector<TPoint> points, std::optional<TPoint> needle) {
  // Charts hold few knots, so a plain nearest-next search is enough; a list beyond that keeps the
  // chart's order rather than take quadratic time.
  constexpr std::size_t kNearestUpTo = 4096;
  const bool nearest = points.size() <= kNearestUpTo;
  std::reverse(points.begin(), points.end());  // taken from the back
  while (!points.empty()) {
    auto next = points.end() - 1;
    if (needle && nearest) {
      next = std::ranges::min_element(points, {}, [&](TPoint p) { return Distance2(p, *needle); });
    }
    const TPoint at = *next;
    points.erase(next);
    // A knot is always entered by a jump, even from a knot beside it, so each dot stands alone.
    pattern.addStitchAbs(at.X, at.Y, JUMP);
    pattern.addStitchAbs(at.X, at.Y, STITCH);
    SewKnot(pattern, at);
    needle = at;
  }
  return needle.value_or(TPoint{});
}

}  // namespace moraveen
