#pragma once

// French knots as a machine sews them: a cluster of tiny stitches around the knot's point that
// builds a raised dot. Each knot is entered by a jump; the colour's knots are sewn nearest first.

#include <optional>
#include <vector>

#include "design/UTypes.h"
#include "stitches/Interfaces.h"

namespace moraveen {

// How far the knot's stitches reach from its point, in pattern units (0.3 mm): well inside the
// 0.5 mm a knot may cover, so it stays a dot on every machine's grid.
constexpr std::int32_t kKnotReach = 3;

// Points one knot takes: its jump, its landing stitch, eight stitches round and one back.
constexpr std::int64_t kKnotPoints = 11;

// Appends the knots at `points` (pattern units). Returns where the needle ends.
TPoint SewFrenchKnots(EmbPattern& pattern, std::vector<TPoint> points, std::optional<TPoint> needle);

}  // namespace moraveen
