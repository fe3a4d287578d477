#include "stitches/NeedleExtent.h"

#include <algorithm>

namespace moraveen {

NeedleExtent NeedleExtentOf(const EmbPattern& pattern) {
  const auto xy = pattern.stitches.xyData();
  const auto commands = pattern.stitches.commandData();
  NeedleExtent extent;
  for (std::int32_t i = 0; i < pattern.stitches.size(); ++i) {
    if ((commands[i] & 0xFF) != STITCH) continue;
    const double x = xy[2 * i];
    const double y = xy[2 * i + 1];
    if (extent.empty) {
      extent = {x, y, x, y, false};
      continue;
    }
    extent.minX = std::min(extent.minX, x);
    extent.minY = std::min(extent.minY, y);
    extent.maxX = std::max(extent.maxX, x);
    extent.maxY = std::max(extent.maxY, y);
  }
  return extent;
}

}  // namespace moraveen
