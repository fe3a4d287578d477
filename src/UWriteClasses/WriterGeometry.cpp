/*
 * Holds the out-of-line parts of the writers' number handling: the shared range error, the bounds
 * of a stitch list and the slow path of a relative move.
 */
#include "UWriteClasses/WriterGeometry.h"

#include <cmath>
#include <string>

#include "UWriteClasses/Interfaces.h"
#include "design/Error.h"

namespace moraveen {

void CoordinateOutOfRange(double v) {
  throw Error("Embroidery coordinate " + std::to_string(v) + " is out of range");
}

PatternBounds boundsOf(const EmbPattern& pattern) {
  const DataPoints& list = pattern.stitches;
  if (list.size() == 0) return {};
  return {list.getMinX(), list.getMinY(), list.getMaxX(), list.getMaxY(), list.getWidth(), list.getHeight()};
}

std::int64_t MoveTracker::ceilStep(double target, std::int64_t reached) {
  const double c = std::ceil(target - static_cast<double>(reached));
  // The negated test also rejects NaN, whose comparisons are all false; c is whole and below 2^52
  // in size, so the cast is exact.
  if (!(c > -ExactLimit && c < ExactLimit)) CoordinateOutOfRange(target);
  return static_cast<std::int64_t>(c);
}

}  // namespace moraveen
