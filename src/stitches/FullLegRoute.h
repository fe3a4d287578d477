#pragma once

// The full-leg styles: cross-hand, both legs corner to corner with the top leg after the whole
// bottom leg in every cell, and half, the bottom leg only. The quarters of the colour follow its
// legs, as stars of half-legs from their cells' centres.

#include "stitches/StitchGraph.h"
#include "stitches/StyledRoute.h"

namespace moraveen {

// Sews `colour` in `style` (cross-hand or half), every leg and spoke `passes` (1 or 2) times.
void SewFullLegColour(NeedlePath& path, const StyledColour& colour, StitchStyle style, int passes,
                      TopLeg topLeg);

}  // namespace moraveen
