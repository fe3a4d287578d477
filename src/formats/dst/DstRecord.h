#pragma once

// The 3-byte records of DST files: a move of at most 121 tenths of a millimetre in each axis,
// written in balanced ternary, with the flags of jumps, colour changes and the end.

#include <array>
#include <cstdint>

namespace moraveen {

inline constexpr std::int32_t DstMaxMove = 121;

enum class DstKind { Stitch, Jump, ColorChange, End };

using DstRecordBytes = std::array<std::uint8_t, 3>;

struct DstMove {
  std::int32_t dx = 0;
  std::int32_t dy = 0;  // up
  DstKind kind = DstKind::Stitch;
};

// A stitch or a jump by (dx, dy), each in -121..121. Colour changes and the end carry no move.
DstRecordBytes EncodeDstMove(std::int32_t dx, std::int32_t dy, DstKind kind);
inline constexpr DstRecordBytes DstColorChangeRecord{0x00, 0x00, 0xC3};
inline constexpr DstRecordBytes DstEndRecord{0x00, 0x00, 0xF3};

// Any three bytes: the move their bits add up to, and what the record does.
DstMove DecodeDstRecord(DstRecordBytes record);

}  // namespace moraveen
