#pragma once

// Lock stitches: a run of stitches (from its first stitch to the next jump, colour change, trim or
// end) starts with a tie-in and ends with a tie-off, short stitches back and forth along its first
// and its last stitch, so that the thread cannot pull out.

#include "stitches/Interfaces.h"

namespace moraveen {

// The longest lock stitch, in pattern units: under a millimetre.
constexpr double kLockStitchLength = 8;

// Adds the tie-in after the first stitch of every run and the tie-off after its last one. Each is
// two stitches out along that stitch and two back, so the needle stands where it stood before.
void AddLockStitches(EmbPattern& pattern);

}  // namespace moraveen
