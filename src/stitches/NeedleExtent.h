#pragma once

// The stitched size of a pattern: the extent of the needle's holes. Jumps, trims and the point a
// machine starts from are moves, not holes, so they never widen it.

#include "stitches/Interfaces.h"

namespace moraveen {

struct NeedleExtent {
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
  bool empty = true;  // no stitch at all: every side is 0

  double Width() const { return maxX - minX; }
  double Height() const { return maxY - minY; }

  // Widens the extent to a hole at (x, y).
  void Add(double x, double y) {
    if (empty) {
      *this = {x, y, x, y, false};
      return;
    }
    minX = x < minX ? x : minX;
    minY = y < minY ? y : minY;
    maxX = x > maxX ? x : maxX;
    maxY = y > maxY ? y : maxY;
  }
};

// Over the STITCH records of the pattern, in its units.
NeedleExtent NeedleExtentOf(const EmbPattern& pattern);

}  // namespace moraveen
