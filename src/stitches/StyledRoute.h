#pragma once

// Sewing one colour's crosses in a new style (every style but `AsSet`): the colour's stitch graph
// on the half-cell grid, and a route over it that sews every segment as many times as asked
// with few jumps, the nearest part of the work next.

#include <cstdint>
#include <optional>
#include <vector>

#include "design/UTypes.h"
#include "stitches/Interfaces.h"
#include "stitches/SewingOptions.h"
#include "stitches/StitchGraph.h"

namespace moraveen {

// One colour's cross work: whole cells (cell coordinates) and quarter cells, on the grid of twice
// the width and height: quarter (qx, qy) lies in cell (qx/2, qy/2), towards its corner
// (qx%2, qy%2). A half stitch is two quarters on one diagonal, a three-quarter stitch three.
struct StyledColour {
  std::vector<TPoint> cells;     // distinct, row by row
  std::vector<TPoint> quarters;  // distinct, row by row
};

// Appends the colour's stitches to `pattern` on cells of `metrics`' size, in sewing.style, sewing.passes
// times each and with sewing.topLeg on top. Each part is entered with a jump and a landing stitch, unless the
// needle stands on its start; there is no colour change and no end. `needle` is where the needle stands, none
// for the machine's origin. Returns where the needle ends. Throws Error, before adding anything, for `AsSet`
// (callers sew quarters of that style as `Cross`) and for passes the style cannot sew: 2 or 4 for half-leg
// styles, 1 or 2 for the others.
TPoint SewStyledColour(EmbPattern& pattern, const CellMetrics& metrics, const StyledColour& colour,
                       const SewingOptions& sewing, std::optional<TPoint> needle);

}  // namespace moraveen
