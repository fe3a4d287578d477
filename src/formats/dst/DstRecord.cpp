#include "formats/dst/DstRecord.h"

namespace moraveen {
namespace {

// One power of three: the byte that holds its bits and the bit of each sign in each axis.
struct Trit {
  std::int32_t weight;
  std::size_t byte;
  std::uint8_t xPlus, xMinus, yPlus, yMinus;
};

// Largest first, so that a greedy choice gives the balanced digits.
constexpr Trit Trits[] = {
    {81, 2, 0x04, 0x08, 0x20, 0x10}, {27, 1, 0x04, 0x08, 0x20, 0x10}, {9, 0, 0x04, 0x08, 0x20, 0x10},
    {3, 1, 0x01, 0x02, 0x80, 0x40},  {1, 0, 0x01, 0x02, 0x80, 0x40},
};

constexpr std::uint8_t AlwaysSet = 0x03;
constexpr std::uint8_t JumpFlag = 0x80;
constexpr std::uint8_t StopFlag = 0x40;
// Jump, stop and both signs of 81 in y: no move sets these together.
constexpr std::uint8_t EndMask = 0xF3;

void AddTrits(DstRecordBytes& record, std::int32_t value, bool yAxis) {
  for (const Trit& t : Trits) {
    // The lower powers together reach (weight - 1) / 2 at most.
    if (value > t.weight / 2) {
      record[t.byte] |= yAxis ? t.yPlus : t.xPlus;
      value -= t.weight;
    } else if (value < -(t.weight / 2)) {
      record[t.byte] |= yAxis ? t.yMinus : t.xMinus;
      value += t.weight;
    }
  }
}

}  // namespace

DstRecordBytes EncodeDstMove(std::int32_t dx, std::int32_t dy, DstKind kind) {
  DstRecordBytes record{0, 0, AlwaysSet};
  if (kind == DstKind::Jump) record[2] |= JumpFlag;
  AddTrits(record, dx, false);
  AddTrits(record, dy, true);
  return record;
}

DstMove DecodeDstRecord(DstRecordBytes record) {
  DstMove move;
  for (const Trit& t : Trits) {
    const std::uint8_t bits = record[t.byte];
    move.dx += ((bits & t.xPlus) ? t.weight : 0) - ((bits & t.xMinus) ? t.weight : 0);
    move.dy += ((bits & t.yPlus) ? t.weight : 0) - ((bits & t.yMinus) ? t.weight : 0);
  }
  const std::uint8_t flags = record[2];
  if ((flags & EndMask) == EndMask) {
    move.kind = DstKind::End;
  } else if (flags & StopFlag) {
    move.kind = DstKind::ColorChange;
  } else if (flags & JumpFlag) {
    move.kind = DstKind::Jump;
  }
  return move;
}

}  // namespace moraveen
