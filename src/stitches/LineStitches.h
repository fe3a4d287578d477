#pragma once

// Straight stitches of one colour (back stitches, the stitches of rhodes) for the stitch styles:
// a stitch that starts where the needle stands follows on at once; any other is entered by a jump,
// so no thread runs across the fabric between them.

#include <cstdint>
#include <optional>
#include <vector>

#include "design/UTypes.h"
#include "stitches/Interfaces.h"
#include "stitches/StitchStyle.h"

namespace moraveen {

struct LineStitch {
  TPoint from;
  TPoint to;
};

// A point of the chart's half-cell grid in pattern units. The stitch styles put it on the grid of
// their crosses; the settings' own shapes keep the half-cell steps they always had.
TPoint LinePoint(const CellMetrics& metrics, StitchStyle style, TPoint halfCells);

// Appends `stitches` in their order, each one turned round when that lets it follow on from the
// needle. `needle` is where the needle stands (nullopt: the machine's origin). Returns where it ends.
TPoint SewLineStitches(EmbPattern& pattern, const std::vector<LineStitch>& stitches,
                       std::optional<TPoint> needle);

}  // namespace moraveen
