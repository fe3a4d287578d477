#pragma once

// Number handling shared by the writers: ceilings that refuse values no integer field can hold,
// the bounds of a stitch list, the checks that refuse a design a format's fields cannot hold, and
// the position reached by relative moves.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "common/WaysOut.h"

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

// The ceiling in 64 bits, for checks made before encoding; NaN and values beyond +-2^62 become the
// nearest of +-2^62, which every field range refuses.
std::int64_t ceilWide(double v);

// The values a fixed-width field holds.
struct FieldRange {
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  bool holds(std::int64_t v) const { return v >= lo && v <= hi; }
  // The values whose negation the field holds.
  FieldRange negated() const { return {-hi, -lo}; }
  // The values that the field holds once `by` is taken off.
  FieldRange shifted(std::int64_t by) const { return {lo + by, hi + by}; }
};

inline constexpr FieldRange Int16Range{-32768, 32767};

// The checks a writer makes before it writes a byte. Each refuses, with an Error that names the
// format, the most it holds and what to do about it, a design that one of the format's fixed-width
// fields would wrap.
class FormatFit {
 public:
  explicit FormatFit(std::string_view format) : format(format) {}

  // Width and height in tenths of a millimetre, as the fields hold them:
  // "PES holds designs up to 3276.7 x 3276.7 mm; this one is 12288.0 x 3.0 mm; split the design
  // into hoopings (--split), ...".
  void size(std::int64_t width, std::int64_t height, std::int64_t maxWidth, std::int64_t maxHeight) const;
  // The same refusal, for a design whose size shows in other fields too.
  [[noreturn]] void refuseSize(std::int64_t width, std::int64_t height, std::int64_t maxWidth,
                               std::int64_t maxHeight) const;
  // A position in 1/unitsPerMm millimetre: "XXX holds designs whose left edge lies from -3276.7
  // to 3276.8 mm; this one's lies at 4000.0 mm".
  void position(std::string_view what, FieldRange range, std::int64_t value, int unitsPerMm = 10) const;
  // "PCS holds up to 65535 stitches; this one has 70000" and the ways out.
  void count(std::string_view what, std::int64_t most, std::int64_t value,
             std::initializer_list<WayOut> ways) const;

 private:
  std::string_view format;
};

// The position reached by the moves written so far, starting at 0. Each move is the ceiling of
// the distance from the position actually reached, so fractional coordinates never accumulate an
// error; whole coordinates (the usual case) take an exact integer path.
class MoveTracker {
 public:
  std::int64_t stepX(double target) { return step(target, reachedX); }
  std::int64_t stepY(double target) { return step(target, reachedY); }
  // The same for a coordinate kept whole.
  std::int64_t stepX(std::int32_t target) { return stepWhole(target, reachedX); }
  std::int64_t stepY(std::int32_t target) { return stepWhole(target, reachedY); }

 private:
  static std::int64_t stepWhole(std::int64_t target, std::int64_t& reached) {
    const std::int64_t d = target - reached;
    reached = target;
    return d;
  }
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
