#include "stitches/FullLegRoute.h"

#include <array>

#include "stitches/CellNeighbours.h"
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

enum Corner : std::size_t { kTopLeftCorner, kTopRightCorner, kBottomLeftCorner, kBottomRightCorner };

// The corners of a colour's cells, each numbered once: a corner the cell shares with a cell before
// it (above it, or left of it) has that cell's number.
struct CellCorners {
  std::vector<std::array<std::int32_t, 4>> ofCell;  // by cell, in the order of Corner
  std::vector<TPoint> nodes;                        // by number: the half-grid node
};

CellCorners NumberCorners(const std::vector<TPoint>& cells, const std::vector<std::int32_t>& order) {
  const std::vector<std::int32_t> around = CellNeighbours(cells, order);
  CellCorners corners;
  corners.ofCell.resize(cells.size());
  corners.nodes.reserve(2 * cells.size() + 2);
  const auto fresh = [&corners](TPoint node) {
    corners.nodes.push_back(node);
    return static_cast<std::int32_t>(corners.nodes.size() - 1);
  };
  const auto of = [&corners](std::int32_t cell, Corner corner) {
    return corners.ofCell[static_cast<std::size_t>(cell)][corner];
  };
  for (const std::int32_t c : order) {
    const auto k = static_cast<std::size_t>(c);
    // Slots of kNeighbourOffset 0..3: up-left, up, up-right, left.
    const std::int32_t upLeft = around[8 * k], up = around[8 * k + 1], upRight = around[8 * k + 2],
                       left = around[8 * k + 3];
    const std::int32_t i = 2 * cells[k].X;
    const std::int32_t j = 2 * cells[k].Y;
    std::array<std::int32_t, 4>& mine = corners.ofCell[k];
    mine[kTopLeftCorner] = upLeft >= 0 ? of(upLeft, kBottomRightCorner)
                           : up >= 0   ? of(up, kBottomLeftCorner)
                           : left >= 0 ? of(left, kTopRightCorner)
                                       : fresh({i, j});
    mine[kTopRightCorner] = up >= 0        ? of(up, kBottomRightCorner)
                            : upRight >= 0 ? of(upRight, kBottomLeftCorner)
                                           : fresh({i + 2, j});
    mine[kBottomLeftCorner] = left >= 0 ? of(left, kBottomRightCorner) : fresh({i, j + 2});
    mine[kBottomRightCorner] = fresh({i + 2, j + 2});
  }
  return corners;
}

NodeSegment Leg(const std::array<std::int32_t, 4>& corners, bool slash) {
  return slash ? NodeSegment{corners[kBottomLeftCorner], corners[kTopRightCorner]}
               : NodeSegment{corners[kTopLeftCorner], corners[kBottomRightCorner]};
}

std::int32_t ParityOf(TPoint cell) { return (cell.X + cell.Y) & 1; }

// The phases of cross-hand with the lone class `lone`.
std::array<std::vector<NodeSegment>, 3> CrossHandPhases(const std::vector<TPoint>& cells,
                                                        const CellCorners& corners, TopLeg topLeg,
                                                        std::int32_t lone) {
  const bool topSlash = topLeg == TopLeg::Slash;
  std::array<std::vector<NodeSegment>, 3> phases;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    // '\' joins corners of the cell's own parity, '/' those of the other.
    const std::int32_t bottomClass = topSlash ? ParityOf(cells[k]) : 1 - ParityOf(cells[k]);
    const bool alone = bottomClass == lone;
    phases[alone ? 0 : 1].push_back(Leg(corners.ofCell[k], !topSlash));
    phases[alone ? 1 : 2].push_back(Leg(corners.ofCell[k], topSlash));
  }
  return phases;
}

// Quarters on a spoke their whole cell sews already add nothing.
LegTrails QuarterSpokes(const StyledColour& colour, const std::vector<std::int32_t>& order, StitchStyle style,
                        TopLeg topLeg, int passes) {
  const SpokeMask covered = CellSpokes(style, topLeg);
  std::vector<NodeSegment> spokes;
  std::vector<TPoint> nodes;
  PointIndex numbers(colour.quarters.size());
  const auto number = [&](TPoint node) {
    const std::int32_t n = numbers.Insert(node, static_cast<std::int32_t>(nodes.size()));
    if (n == static_cast<std::int32_t>(nodes.size())) nodes.push_back(node);
    return n;
  };
  for (const TPoint& quarter : colour.quarters) {
    const TPoint cell{quarter.X / 2, quarter.Y / 2};
    const Spoke spoke = CornerSpoke(quarter.X % 2, quarter.Y % 2);
    const bool whole = FindCell(colour.cells, order, cell) >= 0;
    if (whole && (covered & SpokeBit(spoke)) != 0) continue;
    const std::int32_t from = number(SpokeEnd(cell, spoke));
    spokes.push_back({from, number(CentreOf(cell))});
  }
  return LegTrails(spokes, nodes, passes);
}

}  // namespace

void SewFullLegColour(NeedlePath& path, const StyledColour& colour, StitchStyle style, int passes,
                      TopLeg topLeg) {
  const std::vector<std::int32_t> order = RowByRow(colour.cells);
  const CellCorners corners = NumberCorners(colour.cells, order);
  if (style == StitchStyle::CrossHand) {
    std::array<std::vector<LegTrails>, 2> byLone;
    std::array<std::int64_t, 2> lines{0, 0};
    for (std::int32_t lone = 0; lone < 2; ++lone) {
      for (const std::vector<NodeSegment>& phase : CrossHandPhases(colour.cells, corners, topLeg, lone)) {
        byLone[static_cast<std::size_t>(lone)].emplace_back(phase, corners.nodes, passes);
        lines[static_cast<std::size_t>(lone)] += byLone[static_cast<std::size_t>(lone)].back().LineCount();
      }
    }
    // On a tie class 1 stands alone: with '/' on top, the bottom legs of the odd cells.
    const std::size_t lone = lines[0] < lines[1] ? 0 : 1;
    for (LegTrails& phase : byLone[lone]) phase.Sew(path);
  } else {
    std::vector<NodeSegment> legs;
    legs.reserve(colour.cells.size());
    for (const std::array<std::int32_t, 4>& cell : corners.ofCell)
      legs.push_back(Leg(cell, topLeg != TopLeg::Slash));
    LegTrails(legs, corners.nodes, passes).Sew(path);
  }
  QuarterSpokes(colour, order, style, topLeg, passes).Sew(path);
}

}  // namespace moraveen
