/*
 * Writes a pattern as an XXX file. Write refuses a design that any 16-bit field cannot hold, then
 * writes the 252-byte header and a 4-byte placeholder. Next come the stitch moves, and then the
 * placeholder is filled with the offset where the moves stopped. The colour table goes last. Each
 * stitch becomes a move relative to the previous point, starting from the hoop's centre. A move is
 * an optional 7F escape with a command byte, then either two signed bytes or 7D with two 16-bit
 * values. Any command without an escape code ends the stitch data.
 */
#include "formats/xxx/XxxWriter.h"

#include "formats/WriterGeometry.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

// Keeps a short move's first byte clear of 0x7D and 0x7F, which the reader takes as a long move
// and an escape. Negative steps down to -123 encode as 0x85 to 0xFF.
constexpr std::int32_t ShortMoveLimit = 123;
constexpr std::int32_t ColorTableEntries = 21;
// Moves are measured from the centre of the 2500 x 4500 unit hoop.
constexpr std::int64_t OriginX = 1250;
constexpr std::int64_t OriginY = 2250;
// Returned for any command this switch does not list, such as an end, and stops the encoding
// there.
constexpr std::int32_t EndOfStitches = -1;

void WriteZeros(WriteHelper& out, int count) {
  for (int i = 0; i < count; ++i) out.writeInt8(0);
}

// The escape in front of a command's move: 0 for none, EndOfStitches for a command that ends the
// stitch data.
std::int32_t EscapeOf(std::int32_t cmd) {
  switch (cmd) {
    case STITCH:
      return 0;
    case JUMP:
      return 0x01;
    case 2:
      return 0x03;
    case COLOR_CHANGE:
      return 0x08;
    default:
      return EndOfStitches;
  }
}

}  // namespace

void XxxWriter::Write() {
  checkFits();
  // Reserves the header, two bytes per stitch and room for the table. Long moves and escapes can
  // need more.
  expectSize(stream->size() + 256 + 2 * static_cast<std::size_t>(pattern->size()) + 256);
  writeHeader();
  // Marks the header's last field, at offset 252, before the placeholder is written, so it can be
  // filled in after the stitches.
  const std::int32_t endField = tell();
  space_holder(4);
  encodeStitches();
  // The value written is the offset right after the last move, which is where the end marker
  // starts and where the reader stops the stitch data.
  writeSpaceHolder32LE(tell(), endField);
  writeColorTable();
}

void XxxWriter::checkFits() const {
  const FormatFit fit("XXX");
  const PatternBounds bounds = boundsOf(*pattern);
  // Width and height go to signed 16-bit header fields.
  fit.size(ceilWide(bounds.width), ceilWide(bounds.height), Int16Range.hi, Int16Range.hi);
  const DataPoints& list = pattern->stitches;
  if (list.size() == 0) return;
  // The header holds -minX, maxY and the last point.
  fit.position("left edge", Int16Range.negated(), ceilWide(bounds.minX));
  fit.position("bottom edge", Int16Range, ceilWide(bounds.maxY));
  const std::int32_t last = list.size() - 1;
  fit.position("last point across", Int16Range, ceilWide(list.getX(last)));
  fit.position("last point down", Int16Range, ceilWide(list.getY(last)));
  // The first move runs from the hoop's centre (y written negated); no later move is longer than
  // the design's size.
  if (EscapeOf(list.getData(0) & 0xFF) == EndOfStitches) return;
  // The first step is x0 - 1250 and must fit in a signed 16-bit long move. The shifted range
  // expresses this as a bound on x0 itself.
  fit.position("first point across", Int16Range.shifted(OriginX), ceilWide(list.getX(0) - OriginX) + OriginX);
  fit.position("first point down", Int16Range.negated().shifted(OriginY),
               ceilWide(list.getY(0) - OriginY) + OriginY);
}

void XxxWriter::writeHeader() {
  const DataPoints& list = pattern->stitches;
  const PatternBounds bounds = boundsOf(*pattern);
  const std::int32_t last = list.size() - 1;
  // Fields land at 0x17 (point count), 0x27 (thread count), 0x2D and 0x2F (size), 0x31 and 0x33
  // (last point) and 0x35 and 0x37 (edges). The zeros and the 0x0020 word fill the header out to
  // 252 bytes.
  WriteZeros(*this, 23);
  writeInt32LE(list.size() - 1);
  WriteZeros(*this, 12);
  writeInt32LE(pattern->getThreadCount());
  writeInt16LE(0);
  writeInt16LE(ceilInt(bounds.width));
  writeInt16LE(ceilInt(bounds.height));
  // An empty list has no last point: its fields stay 0.
  writeInt16LE(last >= 0 ? ceilInt(list.getX(last)) : 0);
  writeInt16LE(last >= 0 ? ceilInt(list.getY(last)) : 0);
  writeInt16LE(static_cast<std::int32_t>(-static_cast<std::int64_t>(ceilInt(bounds.minX))));
  writeInt16LE(ceilInt(bounds.maxY));
  WriteZeros(*this, 66);
  writeInt16LE(0);
  writeInt16LE(0);
  WriteZeros(*this, 115);
  writeInt16LE(0x0020);
  WriteZeros(*this, 8);
}

void XxxWriter::encodeStitches() {
  const DataPoints& list = pattern->stitches;
  const auto xy = list.xyData();
  const auto data = list.commandData();
  const std::int32_t n = list.size();
  MoveTracker reached;
  ByteBatch out(*this);
  for (std::int32_t i = 0; i < n; ++i) {
    // Targets are passed relative to the hoop's centre, so the first step runs from the centre, as
    // checkFits assumes.
    const std::int64_t dx = reached.stepX(xy[2 * i] - OriginX);
    const std::int64_t dy = reached.stepY(xy[2 * i + 1] - OriginY);
    const std::int32_t escape = EscapeOf(data[i] & 0xFF);
    // Stops at the first command without an escape code, so records after it are not written.
    if (escape == EndOfStitches) break;
    if (escape != 0) {
      out.writeInt8(0x7F);
      out.writeInt8(escape);
    }
    // The file's y axis points up.
    if (dx >= -ShortMoveLimit && dx <= ShortMoveLimit && dy >= -ShortMoveLimit && dy <= ShortMoveLimit) {
      out.writeInt8(static_cast<std::int32_t>(dx));
      out.writeInt8(static_cast<std::int32_t>(-dy));
    } else {
      out.writeInt8(0x7D);
      out.writeInt16LE(static_cast<std::int32_t>(dx));
      out.writeInt16LE(static_cast<std::int32_t>(-dy));
    }
  }
  // Writes out the batched bytes before Write reads tell() for the end offset.
  out.flush();
}

void XxxWriter::writeColorTable() {
  // The same six bytes the reader expects at the end offset.
  for (std::int32_t b : {0x7F, 0x7F, 0x02, 0x14, 0x00, 0x00}) writeInt8(b);
  for (const auto& thread : pattern->ThreadList) {
    // A zero byte, then red, green and blue. The reader skips this first byte.
    writeInt8(0);
    writeInt8(thread->GetRed());
    writeInt8(thread->GetGreen());
    writeInt8(thread->GetBlue());
  }
  // Pads with zero entries up to 21. With more than 21 threads, nothing is padded, which matches
  // the reader's max(threads, 21).
  for (std::int32_t i = pattern->getThreadCount(); i < ColorTableEntries; ++i) writeInt32LE(0);
  // Little-endian, this writes 00 FF FF FF; with the 00 01 after it, the six closing bytes the
  // reader checks.
  writeInt32LE(static_cast<std::int32_t>(0xFFFFFF00u));
  writeInt8(0x00);
  writeInt8(0x01);
}

}  // namespace moraveen
