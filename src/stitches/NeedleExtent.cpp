#include "stitches/NeedleExtent.h"

namespace moraveen {
namespace {

// Over raw arrays or array views alike: the stored arrays are scanned directly while narrow.
template <typename Coordinates, typename Commands>
NeedleExtent ExtentOf(Coordinates xy, Commands commands, std::int32_t n) {
  NeedleExtent extent;
  for (std::int32_t i = 0; i < n; ++i) {
    if ((commands[i] & 0xFF) == STITCH)
      extent.Add(static_cast<double>(xy[2 * i]), static_cast<double>(xy[2 * i + 1]));
  }
  return extent;
}

}  // namespace

NeedleExtent NeedleExtentOf(const EmbPattern& pattern) {
  const auto xy = pattern.stitches.xyData();
  const auto commands = pattern.stitches.commandData();
  const std::int32_t n = pattern.stitches.size();
  if (xy.narrowData() && commands.narrowData()) return ExtentOf(xy.narrowData(), commands.narrowData(), n);
  return ExtentOf(xy, commands, n);
}

}  // namespace moraveen
