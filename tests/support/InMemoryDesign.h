#pragma once

#include <cstdint>
#include <vector>

#include "design/UTypes.h"
#include "design/xkvFile.h"

namespace moraveen::test {

struct DesignCell {
  std::int32_t x, y;
  std::int16_t number;  // colour number in the design
};

// A design read from no file: colour number k has the colour colors[k].
inline xkvFile InMemoryDesign(std::int32_t width, std::int32_t height, const std::vector<TAlphaColor>& colors,
                              const std::vector<DesignCell>& cells,
                              const std::vector<TBackStitch>& backStitches = {}) {
  xkvFile design;
  design.width = width;
  design.height = height;
  design.Pixels = CellGrid(width, height);
  for (TAlphaColor color : colors) {
    TColorInfo info;
    info.matchColor = color;
    design.Colors.push_back(info);
  }
  for (const DesignCell& c : cells) design.Pixels.set(c.x, c.y, c.number);
  design.BackStitches = backStitches;
  return design;
}

// The colour list an open would give for these colours, in this order.
inline std::vector<TColorSymbols> ColorListOf(const std::vector<TAlphaColor>& colors) {
  std::vector<TColorSymbols> list;
  for (TAlphaColor color : colors) list.push_back({color, u'x', nullptr});
  return list;
}

}  // namespace moraveen::test
