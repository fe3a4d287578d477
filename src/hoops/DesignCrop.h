#pragma once

// New designs made from a part of a design, or from a design turned by 90 degrees, holding what the
// conversion reads: the cells, the colour table, the back stitches, title and description.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "design/UTypes.h"
#include "design/xkvFile.h"

namespace moraveen {

// Cells x0..x1-1 across and y0..y1-1 down.
struct CellRect {
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t width() const { return x1 - x0; }
  std::int32_t height() const { return y1 - y0; }
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The smallest rectangle that holds every cell with a colour of the design's table; nullopt when
// no cell has one.
std::optional<CellRect> StitchedCells(const xkvFile& design);

// The cells and quarter cells of `part`, renumbered from its top-left cell, with `backStitches`,
// `knots` and `rhodes` (points on the design's half-cell grid, inside the part) moved with them.
xkvFile CropDesign(const xkvFile& design, const CellRect& part, const std::vector<TBackStitch>& backStitches,
                   const std::vector<TFrenchKnot>& knots = {}, const std::vector<TRhode>& rhodes = {});

// The design turned clockwise by 90 degrees: its first row becomes its last column.
xkvFile TurnDesign(const xkvFile& design);

// Each back stitch cut where it crosses a line between parts; every piece goes to the part that
// holds its middle, so a stitch on a line between two parts is sewn once. A cut lands on the
// half-cell grid (where a slanted stitch crosses a line between grid points, on the nearest one),
// the same point for the pieces on both sides. `columnStarts`/`rowStarts` are the first cells of
// the parts' columns and rows, starting with 0. Result: per part, in reading order.
std::vector<std::vector<TBackStitch>> DealBackStitches(const std::vector<TBackStitch>& stitches,
                                                       const std::vector<std::int32_t>& columnStarts,
                                                       const std::vector<std::int32_t>& rowStarts);

// Each knot to the part that holds its point (on a line between parts: the later part).
std::vector<std::vector<TFrenchKnot>> DealKnots(const std::vector<TFrenchKnot>& knots,
                                                const std::vector<std::int32_t>& columnStarts,
                                                const std::vector<std::int32_t>& rowStarts);

// Each rhode's stitches dealt like back stitches; a part gets the rhode with the pieces it holds.
std::vector<std::vector<TRhode>> DealRhodes(const std::vector<std::unique_ptr<TRhode>>& rhodes,
                                            const std::vector<std::int32_t>& columnStarts,
                                            const std::vector<std::int32_t>& rowStarts);

}  // namespace moraveen
