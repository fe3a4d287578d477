#pragma once

// The design's colours as its chart names them.

#include <string>

#include "design/UTypes.h"
#include "design/xkvFile.h"

namespace moraveen {

// A colour as a stitcher finds it on the chart and the skein: its name and number ("Petal Pink
// 3326"); the name alone where the number is empty or the name itself (a palette line of five
// fields gives one text for both); "#RRGGBB" for a colour with neither.
std::string ChartColorName(const TColorInfo& info);

// The file's colours keyed by screen colour, in colour-number order: of several with one screen
// colour the first is kept, unless it has no symbol and a later one has (that one then takes its
// place). The colour table of an open starts as this.
ColorTable DesignColorTable(const xkvFile& file);

// The chart's name of a colour of the design, from its own colours; "#RRGGBB", as the colour list
// names it, for a colour that none of them has (a back stitch's own colour).
std::string ChartColorName(const ColorTable& designColors, TAlphaColor color);

}  // namespace moraveen
