#include "UWriteClasses/WriterGeometry.h"

#include <cmath>
#include <limits>
#include <string>

#include "UWriteClasses/Interfaces.h"
#include "design/Error.h"

namespace moraveen {
namespace {

constexpr double ExactLimit = 4503599627370496.0;  // 2^52: whole doubles below it are exact

[[noreturn]] void OutOfRange(double v) {
  throw Error("Embroidery coordinate " + std::to_string(v) + " is out of range");
}

}  // namespace

std::int32_t ceilInt(double v) {
  const double c = std::ceil(v);
  if (!(c >= std::numeric_limits<std::int32_t>::min() && c <= std::numeric_limits<std::int32_t>::max())) {
    OutOfRange(v);
  }
  return static_cast<std::int32_t>(c);
}

PatternBounds boundsOf(const EmbPattern& pattern) {
  const DataPoints& list = pattern.stitches;
  if (list.size() == 0) return {};
  return {list.getMinX(), list.getMinY(), list.getMaxX(), list.getMaxY(), list.getWidth(), list.getHeight()};
}

std::int64_t MoveTracker::step(double target, std::int64_t& reached) {
  std::int64_t d = 0;
  if (std::fabs(target) < ExactLimit && static_cast<double>(static_cast<std::int64_t>(target)) == target) {
    d = static_cast<std::int64_t>(target) - reached;
  } else {
    const double c = std::ceil(target - static_cast<double>(reached));
    if (!(std::fabs(c) < ExactLimit)) OutOfRange(target);
    d = static_cast<std::int64_t>(c);
  }
  reached += d;
  return d;
}

}  // namespace moraveen
