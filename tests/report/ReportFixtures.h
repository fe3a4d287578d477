#pragma once

#include <cstdint>
#include <vector>

#include "design/UTypes.h"
#include "design/xkvFile.h"
#include "settings/uTargetCore.h"
#include "support/InMemoryDesign.h"

namespace moraveen::test {

using ReportCell = DesignCell;

// A design whose colour number k has the colour colors[k]; the colour list follows the same order.
struct ReportDesign {
  xkvFile design;
  std::vector<TColorSymbols> colorList;

  ReportDesign(std::int32_t width, std::int32_t height, const std::vector<TAlphaColor>& colors,
               const std::vector<ReportCell>& cells)
      : design(InMemoryDesign(width, height, colors, cells)), colorList(ColorListOf(colors)) {}
};

// Crosses of 2 x 2 mm (20 units), stitched as crosses, no back stitches.
inline TTargetSettings CrossSettings() {
  TTargetSettings s;
  s.SetWidthOfCrosses(2.0f);
  s.SetHeightOfCrosses(2.0f);
  s.SetThreadThik(0.3f);
  s.SetStitchLikeCross(true);
  s.SetWriteBackStitches(false);
  return s;
}

// Colour A at cells (0, 0) and (3, 0), colour B at (1, 1): 8 stitches of A with a jump between its
// two crosses, a colour change, a jump to B and its 4 stitches. The pattern spans 80 x 40 units.
inline ReportDesign TwoColourDesign() {
  return ReportDesign(4, 2, {0xFFAA0000, 0xFF00BB00}, {{0, 0, 0}, {3, 0, 0}, {1, 1, 1}});
}

}  // namespace moraveen::test
