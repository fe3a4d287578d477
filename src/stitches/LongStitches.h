#pragma once

// Stitches a machine sews badly: one longer than about 12 mm lies loose and snags.

#include <cmath>
#include <cstdint>

#include "stitches/Interfaces.h"

namespace moraveen {

// The longest stitch sewn in one piece, in pattern units (12 mm).
constexpr std::int32_t kLongestStitch = 120;

// Point k (1 .. pieces - 1) of a stitch to (toX, toY) that moves by (dx, dy), cut into `pieces`.
inline TPoint PiecePoint(double toX, double toY, double dx, double dy, double k, double pieces) {
  return {static_cast<std::int32_t>(std::round(toX - dx + dx * k / pieces)),
          static_cast<std::int32_t>(std::round(toY - dy + dy * k / pieces))};
}

// Cuts every stitch longer than kLongestStitch into equal pieces of at most that length, on whole
// units. Jumps are moves, not stitches, and stay as they are. Throws Error, leaving the pattern as
// it was, when the pattern would grow past `maxPoints`. The stitches that end before point
// `shortBefore` are known to be short enough: the search for long ones starts there.
void SplitLongStitches(EmbPattern& pattern, std::int64_t maxPoints, std::int32_t shortBefore = 0);

}  // namespace moraveen
