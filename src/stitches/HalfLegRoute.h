#pragma once

// The half-leg styles (cross, upright, double): each region of a colour sewn as one closed line
// that sews every spoke of its cells and quarters an even number of times, so the colour travels
// only by one jump per region.

#include "stitches/StitchGraph.h"
#include "stitches/StyledRoute.h"

namespace moraveen {

// Sews `colour` in `style` (a half-leg style), every spoke `passes` (2 or 4) times, the regions
// nearest-next from the needle.
void SewHalfLegColour(NeedlePath& path, const StyledColour& colour, StitchStyle style, int passes,
                      TopLeg topLeg);

}  // namespace moraveen
