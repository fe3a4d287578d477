/*
 * Copies the pattern's stitches and puts a TRIM, at the needle's position, before each jump longer
 * than the limit. The copy then replaces the pattern's stitch list.
 */
#include "stitches/TrimJumps.h"

namespace moraveen {

void AddTrims(EmbPattern& pattern, double millimetres) {
  const DataPoints& in = pattern.stitches;
  const auto xy = in.xyData();
  const auto data = in.commandData();
  const std::int32_t n = in.size();
  // With 1.5 mm the limit is 15 tenths; a jump from (0,0) to (10,12) measures 244 squared against
  // 225, so it gets a trim.
  const double limit = millimetres * 10;  // the pattern's tenths of a millimetre
  DataPoints out;
  out.reserve(n + n / 4 + 8);
  double x = 0;  // the machine starts at the origin
  double y = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double toX = xy[2 * i];
    const double toY = xy[2 * i + 1];
    // Only the command's low byte decides whether this is a jump. Lengths are compared squared, so
    // no root is taken.
    if ((data[i] & 0xFF) == JUMP && (toX - x) * (toX - x) + (toY - y) * (toY - y) > limit * limit)
      out.add(x, y, TRIM);
    out.add(toX, toY, data[i]);
    // Every record moves the tracked position, so each jump is measured from the record just
    // before it.
    x = toX;
    y = toY;
  }
  pattern.stitches = std::move(out);
}

}  // namespace moraveen
