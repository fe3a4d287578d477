#pragma once

// How the five settings sew a cell into a pattern: a cross corner to corner or a rectangle of
// vertical passes, and the jump from one cell to the next. The pattern itself knows no settings.

#include <cstdint>
#include <vector>

#include "design/UTypes.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"

namespace moraveen {

class CellStitcher {
 public:
  explicit CellStitcher(const TTargetSettings& settings);

  const CellMetrics& Metrics() const { return FMetrics; }

  // One JUMP to jumpP when the move from current is longer than one cell across or down.
  void addJump(EmbPattern& pattern, TPoint current, TPoint jumpP) const;
  // Appends the stitches of the full cross at cell (x, y); returns the needle position after it.
  TPoint DrawCrossStitch(EmbPattern& pattern, std::int32_t x, std::int32_t y);
  // The points the full cross at cell (x, y) stitches, in sewing order, into `points`.
  void CellStitches(std::int32_t x, std::int32_t y, std::vector<TPoint>& points) const;

 private:
  bool FLikeCross;
  CellMetrics FMetrics;
  std::vector<TPoint> FCellPoints;  // DrawCrossStitch's room, kept to spare an allocation per cell
};

}  // namespace moraveen
