/*
 * Raises the Errors that refuse a design a format's fields cannot hold, with sizes and positions
 * given in millimetres to one decimal. Also supplies the stitch bounds and the wide ceilings that
 * writers check against. MoveTracker's fractional path ends in ceilStep here, which refuses any
 * step too large to convert exactly.
 */
#include "formats/WriterGeometry.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/Error.h"
#include "stitches/Interfaces.h"

namespace moraveen {

void CoordinateOutOfRange(double v) {
  throw Error("Embroidery coordinate " + std::to_string(v) + " is out of range");
}

PatternBounds boundsOf(const EmbPattern& pattern) {
  const DataPoints& list = pattern.stitches;
  // An empty list returns all zeros without asking the list for its extremes.
  if (list.size() == 0) return {};
  return {list.getMinX(), list.getMinY(), list.getMaxX(), list.getMaxY(), list.getWidth(), list.getHeight()};
}

std::int64_t ceilWide(double v) {
  constexpr double Limit = 4611686018427387904.0;  // 2^62
  // Written as negated comparisons, so NaN, which fails both, lands on -2^62.
  if (!(v > -Limit)) return static_cast<std::int64_t>(-Limit);
  if (!(v < Limit)) return static_cast<std::int64_t>(Limit);
  return static_cast<std::int64_t>(std::ceil(v));
}

namespace {

// A design too large for a format's fields fits them in parts, at a smaller size or in another format.
const std::initializer_list<WayOut> kSmallerDesign = {WayOut::Split, WayOut::SmallerCrosses,
                                                      WayOut::AnotherFormat};

// Millimetres with one decimal.
std::string Millimetres(std::int64_t units, int unitsPerMm) {
  char text[32];
  // 32767 units at 10 per millimetre prints as "3276.7".
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(units) / unitsPerMm);
  return text;
}

}  // namespace

void FormatFit::size(std::int64_t width, std::int64_t height, std::int64_t maxWidth,
                     std::int64_t maxHeight) const {
  if (width > maxWidth || height > maxHeight) refuseSize(width, height, maxWidth, maxHeight);
}

void FormatFit::refuseSize(std::int64_t width, std::int64_t height, std::int64_t maxWidth,
                           std::int64_t maxHeight) const {
  // Sizes are always read as tenths of a millimetre here, while position takes its unit from the
  // caller.
  throw Error(std::string(format) + " holds designs up to " + Millimetres(maxWidth, 10) + " x " +
              Millimetres(maxHeight, 10) + " mm; this one is " + Millimetres(width, 10) + " x " +
              Millimetres(height, 10) + " mm" + WaysOutText(kSmallerDesign));
}

void FormatFit::position(std::string_view what, FieldRange range, std::int64_t value, int unitsPerMm) const {
  if (range.holds(value)) return;
  throw Error(std::string(format) + " holds designs whose " + std::string(what) + " lies from " +
              Millimetres(range.lo, unitsPerMm) + " to " + Millimetres(range.hi, unitsPerMm) +
              " mm; this one's lies at " + Millimetres(value, unitsPerMm) + " mm" +
              WaysOutText(kSmallerDesign));
}

void FormatFit::count(std::string_view what, std::int64_t most, std::int64_t value,
                      std::initializer_list<WayOut> ways) const {
  // A count equal to the most is accepted: 65535 stitches fit a limit of 65535.
  if (value <= most) return;
  throw Error(std::string(format) + " holds up to " + std::to_string(most) + " " + std::string(what) +
              "; this one has " + std::to_string(value) + WaysOutText(ways));
}

std::int64_t MoveTracker::ceilStep(double target, std::int64_t reached) {
  const double c = std::ceil(target - static_cast<double>(reached));
  // Within 2^52 the whole double converts exactly. Anything else, NaN included, is refused, and
  // the message names the target rather than the step.
  if (!(c > -ExactLimit && c < ExactLimit)) CoordinateOutOfRange(target);
  return static_cast<std::int64_t>(c);
}

}  // namespace moraveen
