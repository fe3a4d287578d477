#pragma once

// Number handling shared by the writers: ceilings that refuse values no integer field can hold,
// the bounds of a stitch list, and the position reached by relative moves.

#include <cstdint>

namespace moraveen {

class DataPoints;
class EmbPattern;

// The ceiling as an integer; an Error for NaN, infinity or a value beyond the 32-bit range.
std::int32_t ceilInt(double v);

struct PatternBounds {
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
  double width = 0;
  double height = 0;
};

// The stitch list's bounds; all 0 for an empty list, which has none.
PatternBounds boundsOf(const EmbPattern& pattern);

// The position reached by the moves written so far, starting at 0. Each move is the ceiling of
// the distance from the position actually reached, so fractional coordinates never accumulate an
// error; whole coordinates (the usual case) take an exact integer path.
class MoveTracker {
 public:
  std::int64_t stepX(double target) { return step(target, reachedX); }
  std::int64_t stepY(double target) { return step(target, reachedY); }

 private:
  static std::int64_t step(double target, std::int64_t& reached);

  std::int64_t reachedX = 0;
  std::int64_t reachedY = 0;
};

}  // namespace moraveen
