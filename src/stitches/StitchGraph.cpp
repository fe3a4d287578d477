#include "stitches/StitchGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace moraveen {
namespace {

double Millimetres(std::int64_t dx, std::int64_t dy) {
  return std::sqrt(static_cast<double>(dx * dx + dy * dy)) / 10.0;
}

// Centre to corner, over the four corners: the centre sits hw across and hh down from the top
// left, which with odd sizes is nearer one side.
double ShortestHalfLegMm(const CellMetrics& m) {
  double shortest = std::numeric_limits<double>::infinity();
  for (const std::int64_t dx : {std::int64_t{m.hw}, std::int64_t{m.cw} - m.hw})
    for (const std::int64_t dy : {std::int64_t{m.hh}, std::int64_t{m.ch} - m.hh})
      shortest = std::min(shortest, Millimetres(dx, dy));
  return shortest;
}

double ShortestUprightHalfMm(const CellMetrics& m) {
  return std::min({Millimetres(m.hw, 0), Millimetres(std::int64_t{m.cw} - m.hw, 0), Millimetres(0, m.hh),
                   Millimetres(0, std::int64_t{m.ch} - m.hh)});
}

}  // namespace

double ShortestStyleStitchMm(StitchStyle style, const CellMetrics& metrics) {
  switch (style) {
    case StitchStyle::Cross:
      return ShortestHalfLegMm(metrics);
    case StitchStyle::Upright:
      return ShortestUprightHalfMm(metrics);
    case StitchStyle::Double:
      return std::min(ShortestHalfLegMm(metrics), ShortestUprightHalfMm(metrics));
    case StitchStyle::CrossHand:
    case StitchStyle::Half:
      return Millimetres(metrics.cw, metrics.ch);
    case StitchStyle::AsSet:
      break;
  }
  return std::numeric_limits<double>::infinity();
}

Spoke CornerSpoke(std::int32_t dx, std::int32_t dy) {
  if (dy == 0) return dx == 0 ? kTopLeft : kTopRight;
  return dx == 0 ? kBottomLeft : kBottomRight;
}

SpokeMask CellSpokes(StitchStyle style, TopLeg topLeg) {
  switch (style) {
    case StitchStyle::Cross:
    case StitchStyle::CrossHand:
      return kCornerSpokes;
    case StitchStyle::Upright:
      return kMidSpokes;
    case StitchStyle::Double:
      return kCornerSpokes | kMidSpokes;
    case StitchStyle::Half:
      return BottomDiagonal(topLeg);
    case StitchStyle::AsSet:
      break;
  }
  return 0;
}

SpokeMask CellTopSpokes(StitchStyle style, TopLeg topLeg) {
  return style == StitchStyle::Upright ? kHorizontalSpokes : TopDiagonal(topLeg);
}

NeedlePath::NeedlePath(EmbPattern& pattern, const CellMetrics& metrics, std::optional<TPoint> needle)
    : FPattern(pattern), FMetrics(metrics), FNeedle(needle) {
  FStitches.reserve(kBatch);
}

void EnterAt(EmbPattern& pattern, TPoint at, std::optional<TPoint> needle) {
  // After a colour change (or a move) the thread is not yet held in the fabric: even where the
  // needle stands, the line starts with a hole of its own.
  const std::int32_t n = pattern.size();
  const bool held = n > 0 && (pattern.getData(n - 1) & 0xFF) == STITCH;
  if (needle == at && held) return;
  if (needle != at && (needle || at != TPoint{})) pattern.addStitchAbs(at.X, at.Y, JUMP);
  pattern.addStitchAbs(at.X, at.Y, STITCH);
}

void NeedlePath::Enter(TPoint node) {
  // EnterAt looks at the last entry of the pattern.
  Flush();
  const TPoint p = PointOf(node);
  EnterAt(FPattern, p, FNeedle);
  FNeedle = p;
}

void NeedlePath::Flush() {
  FPattern.addStitchesAbs(FStitches);
  FStitches.clear();
}

}  // namespace moraveen
