#pragma once

// Trims before long jumps: the thread a jump drags along is cut instead of left for the user.

#include "stitches/Interfaces.h"

namespace moraveen {

// Puts a TRIM, where the needle stands, before every jump longer than `millimetres`.
void AddTrims(EmbPattern& pattern, double millimetres);

}  // namespace moraveen
