#include "stitches/FullLegRoute.h"

#include <array>

#include "stitches/LegTrails.h"
#include "stitches/PointIndex.h"

// A full leg joins two corners whose (x + y) has the same parity, so the legs fall in two classes
// that share no corner, and no line of legs passes from one class to the other. In a cell the
// two legs are of different classes. Cross-hand is sewn in three phases: the bottom legs of the
// cells whose bottom leg is of class K; then the whole other class (the bottom legs of the rest,
// the top legs of those cells); then the top legs of the rest, of class K again. Every cell's
// bottom leg comes in an earlier phase than its top leg, and K is the class that needs fewer lines.

namespace moraveen {
namespace {

GridSegment Leg(TPoint cell, bool slash) {
  const std::int32_t i = 2 * cell.X;
  const std::int32_t j = 2 * cell.Y;
  return slash ? GridSegment{{i, j + 2}, {i + 2, j}} : GridSegment{{i, j}, {i + 2, j + 2}};
}

std::int32_t ParityOf(TPoint cell) { return (cell.X + cell.Y) & 1; }

// The phases of cross-hand with the lone class `lone`.
std::array<std::vector<GridSegment>, 3> CrossHandPhases(const std::vector<TPoint>& cells, TopLeg topLeg,
                                                        std::int32_t lone) {
  const bool topSlash = topLeg == TopLeg::Slash;
  std::array<std::vector<GridSegment>, 3> phases;
  for (const TPoint& cell : cells) {
    // '\' joins corners of the cell's own parity, '/' those of the other.
    const std::int32_t bottomClass = topSlash ? ParityOf(cell) : 1 - ParityOf(cell);
    const bool alone = bottomClass == lone;
    phases[alone ? 0 : 1].push_back(Leg(cell, !topSlash));
    phases[alone ? 1 : 2].push_back(Leg(cell, topSlash));
  }
  return phases;
}

// Quarters on a spoke their whole cell sews already add nothing.
std::vector<GridSegment> QuarterSpokes(const StyledColour& colour, StitchStyle style, TopLeg topLeg) {
  PointIndex whole(colour.cells.size());
  for (const TPoint& cell : colour.cells) whole.Insert(cell, 0);
  const SpokeMask covered = CellSpokes(style, topLeg);
  std::vector<GridSegment> spokes;
  for (const TPoint& quarter : colour.quarters) {
    const TPoint cell{quarter.X / 2, quarter.Y / 2};
    const Spoke spoke = CornerSpoke(quarter.X % 2, quarter.Y % 2);
    if (whole.Find(cell) >= 0 && (covered & SpokeBit(spoke)) != 0) continue;
    spokes.push_back({SpokeEnd(cell, spoke), CentreOf(cell)});
  }
  return spokes;
}

}  // namespace

void SewFullLegColour(NeedlePath& path, const StyledColour& colour, StitchStyle style, int passes,
                      TopLeg topLeg) {
  if (style == StitchStyle::CrossHand) {
    std::array<std::vector<LegTrails>, 2> byLone;
    std::array<std::int64_t, 2> lines{0, 0};
    for (std::int32_t lone = 0; lone < 2; ++lone) {
      for (const std::vector<GridSegment>& phase : CrossHandPhases(colour.cells, topLeg, lone)) {
        byLone[static_cast<std::size_t>(lone)].emplace_back(phase, passes);
        lines[static_cast<std::size_t>(lone)] += byLone[static_cast<std::size_t>(lone)].back().LineCount();
      }
    }
    // On a tie class 1 stands alone: with '/' on top, the bottom legs of the odd cells.
    const std::size_t lone = lines[0] < lines[1] ? 0 : 1;
    for (LegTrails& phase : byLone[lone]) phase.Sew(path);
  } else {
    std::vector<GridSegment> legs;
    legs.reserve(colour.cells.size());
    for (const TPoint& cell : colour.cells) legs.push_back(Leg(cell, topLeg != TopLeg::Slash));
    LegTrails(legs, passes).Sew(path);
  }
  LegTrails(QuarterSpokes(colour, style, topLeg), passes).Sew(path);
}

}  // namespace moraveen
