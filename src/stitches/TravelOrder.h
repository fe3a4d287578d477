#pragma once

// Sewing one colour's cells with few, short jumps: each edge-connected region of cells is sewn
// as one run, in a serpentine walk, travelling between cells over points the colour stitches
// anyway; the nearest region left is sewn next.

#include <cstdint>
#include <optional>
#include <vector>

#include "design/UTypes.h"
#include "stitches/CellStitcher.h"
#include "stitches/Interfaces.h"

namespace moraveen {

class TravelOrder {
 public:
  // For a design of width x height cells, sewn into `pattern` cell by cell as `cells` sews them.
  TravelOrder(EmbPattern& pattern, const CellStitcher& cells, std::int32_t width, std::int32_t height);

  // Sews every cell of `cells` (distinct cells of one colour, inside the design) with the
  // stitches DrawCrossStitch gives it, forwards or backwards. `needle` is where the needle stands;
  // none for the machine's origin, which is left with a jump. Returns where the needle ends.
  TPoint Sew(const std::vector<TPoint>& cells, std::optional<TPoint> needle);

 private:
  enum State : std::uint8_t { Other, Unsewn, Sewn };

  State& StateOf(TPoint cell) {
    return FState[static_cast<std::size_t>(cell.Y) * static_cast<std::size_t>(FWidth) +
                  static_cast<std::size_t>(cell.X)];
  }
  bool IsUnsewn(TPoint cell) {
    return cell.X >= 0 && cell.Y >= 0 && cell.X < FWidth && cell.Y < FHeight && StateOf(cell) == Unsewn;
  }
  TPoint NearestUnsewn() const;
  void SewRegion(TPoint entry);
  std::optional<TPoint> NextNeighbour(TPoint cell);
  void SewCell(const std::vector<TPoint>& route);
  bool Travel(const std::vector<TPoint>& route, TPoint start);
  bool Hop(TPoint& at, TPoint goal, bool stitchGoal);
  void Stitch(TPoint p, std::int32_t command) { FPattern.addStitchAbs(p.X, p.Y, command); }

  EmbPattern& FPattern;
  const CellStitcher& FCells;
  const std::int32_t FWidth;
  const std::int32_t FHeight;
  // The longest stitch one cell makes; no travel stitch is longer.
  std::int64_t FReach2 = 0;
  std::vector<State> FState;
  std::int64_t FLeft = 0;  // cells of the colour not sewn yet
  std::optional<TPoint> FNeedle;
  std::int32_t FDirection = 1;  // the way along a row the walk prefers
  std::vector<TPoint> FStack;
  std::vector<TPoint> FRoute;
  std::vector<TPoint> FPoints;      // the cell being sewn
  std::vector<TPoint> FCandidates;  // where a travel stitch may end
  std::vector<TPoint> FScratch;
};

}  // namespace moraveen
