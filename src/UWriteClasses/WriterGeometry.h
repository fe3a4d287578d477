#pragma once

// Number handling shared by the writers: ceilings that refuse values no integer field can hold,
// the bounds of a stitch list, and the position reached by relative moves.

#include <cstdint>

namespace moraveen {

class DataPoints;
class EmbPattern;

[[noreturn]] void CoordinateOutOfRange(double v);

// The ceiling as an integer; an Error for NaN, infinity or a value beyond the 32-bit range.
inline std::int32_t ceilInt(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) CoordinateOutOfRange(v);
  const auto truncated = static_cast<std::int64_t>(v);
  const std::int64_t c = truncated + (static_cast<double>(truncated) < v ? 1 : 0);
  if (c > 2147483647) CoordinateOutOfRange(v);
  return static_cast<std::int32_t>(c);
}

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
  static std::int64_t step(double target, std::int64_t& reached) {
    const std::int64_t d =
        isExactWhole(target) ? static_cast<std::int64_t>(target) - reached : ceilStep(target, reached);
    reached += d;
    return d;
  }
  static bool isExactWhole(double v) {
    return v > -ExactLimit && v < ExactLimit && static_cast<double>(static_cast<std::int64_t>(v)) == v;
  }
  static std::int64_t ceilStep(double target, std::int64_t reached);

  static constexpr double ExactLimit = 4503599627370496.0;  // 2^52: whole doubles below it are exact

  std::int64_t reachedX = 0;
  std::int64_t reachedY = 0;
};

}  // namespace moraveen
