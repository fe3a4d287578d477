/*
 * Maps whole points to dense numbers with an open-addressing hash table. Each point packs into one
 * 64-bit key, Slot picks a starting slot from it, and Insert probes linearly until it finds the
 * key or an empty slot (value -1). Grow keeps the table at most half full and reinserts every
 * entry.
 */
#include "stitches/PointIndex.h"

namespace moraveen {
namespace {

std::uint64_t KeyOf(TPoint p) {
  // Going through uint32 keeps negative coordinates apart: X fills the high half and Y the low, so
  // (1, -1) packs to 0x00000001FFFFFFFF.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.X)) << 32) |
         static_cast<std::uint32_t>(p.Y);
}

// At most half full: probes stay short.
std::size_t CapacityFor(std::size_t count) {
  std::size_t capacity = 16;
  while (capacity < 2 * count) capacity *= 2;
  return capacity;
}

}  // namespace

PointIndex::PointIndex(std::size_t expected) { Grow(CapacityFor(expected)); }

// Fibonacci hashing: neighbouring points, which differ in the low bits only, spread over the table.
std::size_t PointIndex::Slot(std::uint64_t key) const {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> FShift);
}

std::int32_t PointIndex::Insert(TPoint p, std::int32_t value) {
  // With 8 entries in 16 slots, the 9th insert grows the table to 32 first, even when p is already
  // held.
  if (2 * (FSize + 1) > FKeys.size()) Grow(FKeys.size() * 2);
  const std::uint64_t key = KeyOf(p);
  const std::size_t mask = FKeys.size() - 1;
  // The probe wraps through the mask and always ends, because the table is never full.
  for (std::size_t slot = Slot(key);; slot = (slot + 1) & mask) {
    if (FValues[slot] < 0) {
      FKeys[slot] = key;
      FValues[slot] = value;
      ++FSize;
      return value;
    }
    if (FKeys[slot] == key) return FValues[slot];
  }
}

void PointIndex::Grow(std::size_t capacity) {
  std::vector<std::uint64_t> keys(capacity);
  std::vector<std::int32_t> values(capacity, -1);
  keys.swap(FKeys);
  values.swap(FValues);
  FShift = 64;
  // This leaves FShift at 64 minus log2(capacity): 32 slots give 59, so Slot keeps the top 5 bits.
  for (std::size_t c = capacity; c > 1; c /= 2) --FShift;
  const std::size_t mask = capacity - 1;
  for (std::size_t old = 0; old < keys.size(); ++old) {
    if (values[old] < 0) continue;
    std::size_t slot = Slot(keys[old]);
    while (FValues[slot] >= 0) slot = (slot + 1) & mask;
    FKeys[slot] = keys[old];
    FValues[slot] = values[old];
  }
}

}  // namespace moraveen
