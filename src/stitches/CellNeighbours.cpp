/*
 * Sorts a colour's cells row by row, finds a cell by binary search over that order, and fills the
 * eight-slot neighbour table in one sweep. FindCell and CellNeighbours both expect the order
 * RowByRow returns, since the sweep needs each row contiguous and left to right.
 */
#include "stitches/CellNeighbours.h"

#include <algorithm>
#include <numeric>

namespace moraveen {

std::vector<std::int32_t> RowByRow(const std::vector<TPoint>& cells) {
  std::vector<std::int32_t> order(cells.size());
  std::iota(order.begin(), order.end(), 0);
  const auto before = [&cells](std::int32_t a, std::int32_t b) {
    return CellBefore(cells[static_cast<std::size_t>(a)], cells[static_cast<std::size_t>(b)]);
  };
  // Cells that already come row by row skip the sort; the sort's instability is harmless because
  // the cells are distinct.
  if (!std::is_sorted(order.begin(), order.end(), before)) std::sort(order.begin(), order.end(), before);
  return order;
}

std::int32_t FindCell(const std::vector<TPoint>& cells, const std::vector<std::int32_t>& order, TPoint cell) {
  const auto found = std::lower_bound(order.begin(), order.end(), cell, [&cells](std::int32_t k, TPoint c) {
    return CellBefore(cells[static_cast<std::size_t>(k)], c);
  });
  // lower_bound gives the first cell not before `cell`; anything but an exact match, such as the
  // next cell of a row with a gap, gives -1.
  return found != order.end() && cells[static_cast<std::size_t>(*found)] == cell ? *found : -1;
}

std::vector<std::int32_t> CellNeighbours(const std::vector<TPoint>& cells,
                                         const std::vector<std::int32_t>& order) {
  std::vector<TPoint> sorted(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) sorted[k] = cells[static_cast<std::size_t>(order[k])];
  std::vector<std::int32_t> neighbours(8 * cells.size(), -1);
  // Each pair is found once, from its later cell, and entered both ways: slot s and 7 - s look in
  // opposite directions.
  const auto link = [&](std::size_t later, std::size_t earlier, std::size_t slot) {
    neighbours[8 * static_cast<std::size_t>(order[later]) + slot] = order[earlier];
    neighbours[8 * static_cast<std::size_t>(order[earlier]) + 7 - slot] = order[later];
  };
  std::size_t above = 0;  // the first cell of the row above that can touch the cell
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    const TPoint cell = sorted[k];
    if (k > 0 && sorted[k - 1] == TPoint{cell.X - 1, cell.Y}) link(k, k - 1, 3);
    // `from` moves on with each cell, so `above` only advances, and never past k because the cell
    // itself is not before `from`.
    const TPoint from{cell.X - 1, cell.Y - 1};
    while (CellBefore(sorted[above], from)) ++above;
    // The slot is the column offset from `from`: for cell (5,3), cells (4,2), (5,2) and (6,2) take
    // slots 0, 1 and 2, and each gets (5,3) in slot 7, 6 or 5.
    for (std::size_t m = above; sorted[m].Y == from.Y && sorted[m].X <= cell.X + 1; ++m)
      link(k, m, static_cast<std::size_t>(sorted[m].X - from.X));
  }
  return neighbours;
}

}  // namespace moraveen
