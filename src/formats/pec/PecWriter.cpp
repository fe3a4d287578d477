#include "formats/pec/PecWriter.h"

#include <algorithm>
#include <cstdlib>

#include "formats/WriterGeometry.h"
#include "formats/pec/PecGraphics.h"
#include "stitches/EmbThreadPec.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

constexpr std::int32_t HeaderSize = 512;
constexpr std::int32_t HeaderColorRoom = 463;  // header bytes from offset 49 on
constexpr std::int32_t FieldLimit = 2047;      // a 12-bit displacement holds -2048..2047
constexpr std::int32_t BlockHeaderSize = 20;
constexpr std::int64_t MaxBlockLength = 0xFFFFFF;  // the 24-bit length L
constexpr std::int64_t MaxThreads = 256;           // the header holds their count less one in a byte

// The number of equal-ish pieces a move needs so that no piece exceeds `limit` in either direction.
std::int64_t PiecesFor(std::int64_t dx, std::int64_t dy, std::int64_t limit) {
  const auto fits = [limit](std::int64_t d) { return d >= -limit - 1 && d <= limit; };
  if (fits(dx) && fits(dy)) return 1;
  const auto need = [limit](std::int64_t d) { return (std::llabs(d) + limit - 1) / limit; };
  return std::max(need(dx), need(dy));
}

// Splits a move into pieces of at most `limit` per direction that together reach exactly (dx, dy).
template <typename WritePiece>
void SplitMove(std::int64_t dx, std::int64_t dy, std::int64_t limit, WritePiece writePiece) {
  const std::int64_t n = PiecesFor(dx, dy, limit);
  if (n == 1) {
    writePiece(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy));
    return;
  }
  std::int64_t doneX = 0;
  std::int64_t doneY = 0;
  for (std::int64_t k = 1; k <= n; ++k) {
    const std::int64_t toX = dx * k / n;
    const std::int64_t toY = dy * k / n;
    writePiece(static_cast<std::int32_t>(toX - doneX), static_cast<std::int32_t>(toY - doneY));
    doneX = toX;
    doneY = toY;
  }
}

void WriteStitchMove(ByteBatch& out, std::int32_t dx, std::int32_t dy, bool& jumpPending) {
  if (jumpPending && dx != 0 && dy != 0) {
    out.writeInt16BE(0);
    jumpPending = false;
  }
  if (dx >= -63 && dx <= 62 && dy >= -63 && dy <= 62) {
    out.writeInt8(dx & 0x7F);
    out.writeInt8(dy & 0x7F);
  } else {
    out.writeInt16BE(PecWriter::encode_long_form(dx));
    out.writeInt16BE(PecWriter::encode_long_form(dy));
  }
}

void WriteJumpMove(ByteBatch& out, std::int32_t dx, std::int32_t dy, bool& trimPending) {
  // The trim goes with the first piece of the jump, before the thread is dragged along.
  const auto flags = [trimPending](std::int32_t d) {
    const std::uint16_t jump = PecWriter::flagJump(PecWriter::encode_long_form(d));
    return trimPending ? PecWriter::flagTrim(jump) : jump;
  };
  out.writeInt16BE(flags(dx));
  out.writeInt16BE(flags(dy));
  trimPending = false;
}

// The stitch data of `n` points: coordinates x0, y0, x1, ... and their command words.
template <typename Coordinates, typename Commands>
void EncodeMoves(ByteBatch& out, Coordinates xy, Commands data, std::int32_t n, std::int64_t maxStitch,
                 std::int64_t maxJump) {
  MoveTracker reached;
  bool jumpPending = false;
  bool trimPending = false;
  bool firstColor = true;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t cmd = data[i] & 0xFF;
    const std::int64_t dx = reached.stepX(xy[2 * i]);
    const std::int64_t dy = reached.stepY(xy[2 * i + 1]);
    if (cmd == STITCH) {
      SplitMove(dx, dy, maxStitch,
                [&](std::int32_t px, std::int32_t py) { WriteStitchMove(out, px, py, jumpPending); });
    } else if (cmd == JUMP) {
      jumpPending = true;
      SplitMove(dx, dy, maxJump,
                [&](std::int32_t px, std::int32_t py) { WriteJumpMove(out, px, py, trimPending); });
    } else if (cmd == TRIM) {
      // Written as a flag of the jump that follows; a trim moves nothing.
      trimPending = true;
    } else if (cmd == COLOR_CHANGE) {
      if (jumpPending) {
        out.writeInt16BE(0);
        jumpPending = false;
      }
      out.writeInt8(0xFE);
      out.writeInt8(0xB0);
      out.writeInt8(firstColor ? 0x02 : 0x01);
      firstColor = !firstColor;
    } else if (cmd == END) {
      out.writeInt8(0xFF);
      break;
    } else if (cmd > COLOR_CHANGE) {
      break;
    }
    // Code 3 writes nothing; its movement is absorbed, as is a trim's.
  }
}

}  // namespace

void PecWriter::Write() {
  PreparePec("PEC");
  write(std::string_view("#PEC0001"));
  Write_pec();
}

void PecWriter::PreparePec(std::string_view format) {
  const FormatFit fit(format);
  const PatternBounds bounds = boundsOf(*pattern);
  fit.size(ceilWide(bounds.width), ceilWide(bounds.height), Int16Range.hi, Int16Range.hi);
  // The origin fields hold 0x9000 - v, which reads back as v while v fits in 16 signed bits.
  fit.position("left edge", Int16Range, ceilWide(bounds.minX));
  fit.position("top edge", Int16Range, ceilWide(bounds.minY));
  fit.count("threads", MaxThreads, pattern->getThreadCount(), {WayOut::Split, WayOut::AnotherFormat});
  formatName = format;
}

void PecWriter::EncodeStitchDataAhead() {
  // The bounds are cached by now (PreparePec), so both threads only read the pattern.
  stitchDataAhead = std::async(std::launch::async, [this] {
    // In pieces, so that the data never has to move to grow.
    struct Pieces final : ByteSink {
      std::vector<std::vector<std::uint8_t>> list;
      void append(std::span<const std::uint8_t> bytes) override {
        list.emplace_back(bytes.begin(), bytes.end());
      }
      void patch(std::uint64_t, std::span<const std::uint8_t>) override {
      }  // the stitch data has no place holder
    } pieces;
    WriteHelper helper;
    helper.SetSink(pieces);
    ByteBatch out(helper);
    encodeStitches(out);
    out.flush();
    helper.drain();
    return std::move(pieces.list);
  });
}

PecWriter::ColorLists PecWriter::Write_pec() {
  expectSize(stream->size() + HeaderSize + BlockHeaderSize + 2 * static_cast<std::size_t>(pattern->size()) +
             4096);
  // Drawn first: meanwhile the stitch data may still be encoded on another thread.
  const std::vector<std::uint8_t> thumbnails = drawThumbnails();
  ColorLists lists = Write_pec_header();
  Write_pec_block();
  write(thumbnails);
  return lists;
}

PecWriter::ColorLists PecWriter::Write_pec_header() {
  // Each distinct thread claims the nearest PEC colour still free, in order of first use; the
  // thread list then maps every entry to the slot whose claimed thread is nearest.
  std::vector<std::shared_ptr<EmbThread>> threadSet = EmbThreadPec::getThreadSet();
  std::vector<std::shared_ptr<EmbThread>> assigned(threadSet.size());
  for (const auto& thread : pattern->getUniqueThreadList()) {
    const std::int32_t index = EmbThread::findNearestIndex(thread->color, threadSet);
    if (index < 0) break;
    threadSet[static_cast<std::size_t>(index)] = nullptr;
    assigned[static_cast<std::size_t>(index)] = thread;
  }
  ColorLists lists;
  const auto n = static_cast<std::int32_t>(pattern->ThreadList.size());
  if (n > 0) lists.indices.push_back(n - 1);
  for (const auto& thread : pattern->ThreadList) {
    lists.indices.push_back(EmbThread::findNearestIndex(thread->color, assigned));
    lists.colors.push_back(thread->color);
  }

  // The section's label is "Untitled" in every file, whatever the pattern is called.
  const std::string label = WriteHelper::leftUtf16("Untitled", 8);
  write(std::string_view("LA:" + WriteHelper::fixedWidth(label, 16) + "\r"));
  for (int i = 0; i < 12; ++i) writeInt8(0x20);
  writeInt8(0xFF);
  writeInt8(0x00);
  writeInt8(PecGraphics::RowBytes);
  writeInt8(PecGraphics::Height);
  if (n > 0) {
    for (int i = 0; i < 12; ++i) writeInt8(0x20);
    for (std::int32_t index : lists.indices) writeInt8(index);
    for (std::int32_t i = n; i < HeaderColorRoom; ++i) writeInt8(0x20);
  } else {
    write(std::vector<std::uint8_t>{0x20, 0x20, 0x20, 0x20, 0x64, 0x20, 0x00, 0x20, 0x00, 0x20, 0x20, 0x20,
                                    0xFF});
    for (std::int32_t i = 0; i < HeaderColorRoom; ++i) writeInt8(0x20);
  }
  return lists;
}

void PecWriter::Write_pec_block() {
  const std::int32_t B = tell();
  writeInt16LE(0);
  const std::int32_t lengthField = tell();
  space_holder(3);
  writeInt8(0x31);
  writeInt8(0xFF);
  writeInt8(0xF0);
  const PatternBounds bounds = boundsOf(*pattern);
  writeInt16LE(ceilInt(bounds.width));
  writeInt16LE(ceilInt(bounds.height));
  writeInt16LE(480);
  writeInt16LE(432);
  // The origin fields hold 0x9000 - v modulo 65536.
  writeInt16BE(static_cast<std::int32_t>(0x9000 - static_cast<std::int64_t>(ceilInt(bounds.minX))));
  writeInt16BE(static_cast<std::int32_t>(0x9000 - static_cast<std::int64_t>(ceilInt(bounds.minY))));
  if (stitchDataAhead.valid()) {
    for (const std::vector<std::uint8_t>& piece : stitchDataAhead.get()) write(piece);
  } else {
    ByteBatch out(*this);
    encodeStitches(out);
    out.flush();
  }
  // Only the encoding itself tells the length of the stitch data; a file refused here is never
  // saved (the caller drops what was written).
  FormatFit(formatName)
      .count("bytes of stitch data", MaxBlockLength - BlockHeaderSize,
             static_cast<std::int64_t>(tell()) - B - BlockHeaderSize,
             {WayOut::Split, WayOut::RunsOfCells, WayOut::AnotherFormat});
  writeSpaceHolder24LE(tell() - B, lengthField);
}

void PecWriter::encodeStitches(ByteBatch& out) const {
  // Moves longer than a 12-bit field holds are split, never wrapped.
  const std::int64_t maxStitch = FieldLimit;
  const std::int64_t maxJump = FieldLimit;
  const DataPoints& list = pattern->stitches;
  // Whole coordinates, the usual case, are read as they are kept.
  if (const std::int32_t* whole = list.xyData().narrowData()) {
    EncodeMoves(out, whole, list.commandData(), list.size(), maxStitch, maxJump);
  } else {
    EncodeMoves(out, list.xyData(), list.commandData(), list.size(), maxStitch, maxJump);
  }
}

std::vector<std::uint8_t> PecWriter::drawThumbnails() const {
  // One pass over the blocks draws the colour-run icons. Every icon shares the frame and the
  // scale, so the whole-design icon, which comes first, is the union of the run icons.
  const DataPoints& list = pattern->stitches;
  PecGraphics run(list.getMinX(), list.getMinY(), list.getMaxX(), list.getMaxY(), PecGraphics::Width,
                  PecGraphics::Height);
  PecGraphics::Icon whole = run.getGraphics();
  // The whole-design icon's place comes first; it is filled in once every run is drawn.
  std::vector<std::uint8_t> icons(whole.size());
  const auto finishRun = [&] {
    const PecGraphics::Icon& icon = run.getGraphics();
    for (std::size_t i = 0; i < icon.size(); ++i) whole[i] |= icon[i];
    icons.insert(icons.end(), icon.begin(), icon.end());
  };
  TAlphaColor previous = 0;
  auto blocks = pattern->asStitchBlock()->GetEnumerator();
  while (blocks->MoveNext()) {
    const TAlphaColor color = blocks->Current()->getThread()->color;
    const PointsIndexRange& range = blocks->CurrentRange();
    if (previous != 0 && previous != color) {
      finishRun();
      run.clear();
    }
    run.draw(range.xyData(), range.size());
    previous = color;
  }
  finishRun();
  std::copy(whole.begin(), whole.end(), icons.begin());
  return icons;
}

}  // namespace moraveen
