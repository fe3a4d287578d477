#pragma once

// The cells around each cell of a colour, found without hashing: with the cells row by row, the
// cells of the row above, the same row and the row below that can touch a cell lie at three
// cursors that only move on.

#include <array>
#include <cstdint>
#include <vector>

#include "design/UTypes.h"

namespace moraveen {

// Where each slot of a neighbour table looks, from the cell: the row above, the sides, the row below.
inline constexpr std::array<TPoint, 8> kNeighbourOffset{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

// Row by row, then left to right.
inline bool CellBefore(TPoint a, TPoint b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; }

// The indices of `cells` (distinct) row by row: 0, 1, 2, ... when they come so already.
std::vector<std::int32_t> RowByRow(const std::vector<TPoint>& cells);

// The index of `cell` among `cells`, looked up through `order` (as RowByRow gives it); -1 when it
// is not there.
std::int32_t FindCell(const std::vector<TPoint>& cells, const std::vector<std::int32_t>& order, TPoint cell);

// Eight entries per cell of `cells`, in the order of kNeighbourOffset: the index of the cell
// there, or -1. `order` lists the indices of the cells row by row.
std::vector<std::int32_t> CellNeighbours(const std::vector<TPoint>& cells,
                                         const std::vector<std::int32_t>& order);

}  // namespace moraveen
