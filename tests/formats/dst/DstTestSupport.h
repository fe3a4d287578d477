#pragma once

// The DST record bits as the format lays them out, for tests and the fuzz target: expected records
// are looked up among every combination of balanced-ternary digits, not computed the way the
// writer does.

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "stitches/Interfaces.h"
#include "support/EmbroideryDecoders.h"

namespace moraveen::test {

struct DstBit {
  int byte;
  int bit;
  char axis;
  int term;
};

// b0..b2, bit 7 first; b2 bits 7, 6 (jump, stop) and 1, 0 (always set) carry no term.
inline constexpr DstBit DstBits[] = {
    {0, 7, 'y', 1},  {0, 6, 'y', -1},  {0, 5, 'y', 9},   {0, 4, 'y', -9},  {0, 3, 'x', -9},
    {0, 2, 'x', 9},  {0, 1, 'x', -1},  {0, 0, 'x', 1},   {1, 7, 'y', 3},   {1, 6, 'y', -3},
    {1, 5, 'y', 27}, {1, 4, 'y', -27}, {1, 3, 'x', -27}, {1, 2, 'x', 27},  {1, 1, 'x', -3},
    {1, 0, 'x', 3},  {2, 5, 'y', 81},  {2, 4, 'y', -81}, {2, 3, 'x', -81}, {2, 2, 'x', 81},
};

using DstBytes = std::array<std::uint8_t, 3>;

// The bits that write `value` (-121..121) on one axis: of all 3^5 choices of -1, 0 or +1 for
// 1, 3, 9, 27 and 81, the one whose terms add up to it.
inline DstBytes DstAxisBits(char axis, int value) {
  static const auto table = [] {
    std::map<std::pair<char, int>, DstBytes> bits;
    for (char a : {'x', 'y'}) {
      for (int choice = 0; choice < 243; ++choice) {
        DstBytes bytes{};
        int sum = 0;
        int rest = choice;
        for (int weight : {1, 3, 9, 27, 81}) {
          const int digit = rest % 3 - 1;
          rest /= 3;
          if (digit == 0) continue;
          sum += digit * weight;
          for (const DstBit& b : DstBits) {
            if (b.axis == a && b.term == digit * weight)
              bytes[b.byte] |= static_cast<std::uint8_t>(1 << b.bit);
          }
        }
        bits[{a, sum}] = bytes;
      }
    }
    return bits;
  }();
  return table.at({axis, value});
}

// A stitch (or jump) record of the move (dx, dy), y up.
inline DstBytes DstMoveRecord(int dx, int dy, bool jump = false) {
  const DstBytes x = DstAxisBits('x', dx);
  const DstBytes y = DstAxisBits('y', dy);
  return {static_cast<std::uint8_t>(x[0] | y[0]), static_cast<std::uint8_t>(x[1] | y[1]),
          static_cast<std::uint8_t>(x[2] | y[2] | 0x03 | (jump ? 0x80 : 0))};
}

// A file of a blank header (512 spaces) and the given records, as they stand.
inline std::vector<std::uint8_t> DstFileOf(const std::vector<DstBytes>& records) {
  std::vector<std::uint8_t> file(512, ' ');
  for (const DstBytes& r : records) file.insert(file.end(), r.begin(), r.end());
  return file;
}

// Where the needle goes down, in order, with the colour changes; each stitch point taken from the
// first stitch, so that where a file puts its origin does not matter.
inline std::vector<Decoded> StitchesFromFirst(const EmbPattern& pattern) {
  std::vector<Decoded> out;
  double x0 = 0;
  double y0 = 0;
  bool first = true;
  for (std::int32_t i = 0; i < pattern.size(); ++i) {
    const std::int32_t cmd = pattern.getData(i) & 0xFF;
    if (cmd == STITCH) {
      if (first) {
        x0 = pattern.getX(i);
        y0 = pattern.getY(i);
        first = false;
      }
      out.push_back({std::llround(pattern.getX(i) - x0), std::llround(pattern.getY(i) - y0), Cmd::Stitch});
    } else if (cmd == COLOR_CHANGE) {
      out.push_back({0, 0, Cmd::ColorChange});
    }
  }
  return out;
}

}  // namespace moraveen::test
