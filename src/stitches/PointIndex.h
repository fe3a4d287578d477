#pragma once

// Whole points to dense numbers, where a route meets points in no order it can use (the cells of
// a colour's quarter stitches, the nodes of their spokes): open addressing over a power-of-two
// table, so an entry costs no allocation of its own and the memory stays a small multiple of the
// points held.

#include <cstdint>
#include <vector>

#include "design/UTypes.h"

namespace moraveen {

class PointIndex {
 public:
  // Room for `expected` points before the table grows.
  explicit PointIndex(std::size_t expected = 0);

  // Stores `value` (0 or more) for `p` unless it holds one; returns the number `p` has.
  std::int32_t Insert(TPoint p, std::int32_t value);
  std::size_t size() const { return FSize; }

 private:
  std::size_t Slot(std::uint64_t key) const;
  void Grow(std::size_t capacity);

  std::vector<std::uint64_t> FKeys;
  std::vector<std::int32_t> FValues;  // -1: an empty slot
  std::size_t FSize = 0;
  int FShift = 64;
};

}  // namespace moraveen
