#include "stitches/LongStitches.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Error.h"

namespace moraveen {
namespace {

// Over raw arrays or array views alike.
template <typename Coordinates, typename Commands>
bool HasLongStitchIn(Coordinates xy, Commands data, std::int32_t first, std::int32_t n) {
  constexpr double limit = static_cast<double>(kLongestStitch) * kLongestStitch;
  for (std::int32_t i = std::max(first, 1); i < n; ++i) {
    if ((data[i] & 0xFF) != STITCH || (data[i - 1] & 0xFF) != STITCH) continue;
    const double dx = static_cast<double>(xy[2 * i]) - static_cast<double>(xy[2 * (i - 1)]);
    const double dy = static_cast<double>(xy[2 * i + 1]) - static_cast<double>(xy[2 * (i - 1) + 1]);
    if (dx * dx + dy * dy > limit) return true;
  }
  return false;
}

// A scan of millions of points: over the stored arrays themselves while they are narrow.
bool HasLongStitch(ArrayView<CoordinateArray> xy, ArrayView<CommandArray> data, std::int32_t first,
                   std::int32_t n) {
  if (xy.narrowData() && data.narrowData())
    return HasLongStitchIn(xy.narrowData(), data.narrowData(), first, n);
  return HasLongStitchIn(xy, data, first, n);
}

}  // namespace

void SplitLongStitches(EmbPattern& pattern, std::int64_t maxPoints, std::int32_t shortBefore) {
  const DataPoints& in = pattern.stitches;
  const auto xy = in.xyData();
  const auto data = in.commandData();
  const std::int32_t n = in.size();
  // Most patterns have none: they are left as they are, without a copy.
  if (!HasLongStitch(xy, data, shortBefore, n)) return;
  DataPoints out;
  out.reserve(n + 8);
  for (std::int32_t i = 0; i < n; ++i) {
    const double x = xy[2 * i];
    const double y = xy[2 * i + 1];
    // Only a stitch from a stitch carries thread between two needle holes.
    if (i > 0 && (data[i] & 0xFF) == STITCH && (data[i - 1] & 0xFF) == STITCH) {
      const double dx = x - xy[2 * (i - 1)];
      const double dy = y - xy[2 * (i - 1) + 1];
      const double pieces = std::ceil(std::sqrt(dx * dx + dy * dy) / kLongestStitch);
      if (static_cast<double>(out.size()) + pieces > static_cast<double>(maxPoints)) {
        throw Error("The design is too large to convert: its long stitches cut into pieces need more than " +
                    std::to_string(maxPoints) + " stitch points");
      }
      for (double k = 1; k < pieces; ++k) {
        const TPoint piece = PiecePoint(x, y, dx, dy, k, pieces);
        out.add(piece.X, piece.Y, STITCH);
      }
    }
    out.add(x, y, data[i]);
  }
  pattern.stitches = std::move(out);
}

}  // namespace moraveen
