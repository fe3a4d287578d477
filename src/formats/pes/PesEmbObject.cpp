/*
 * Checks and writes the embroidery object of a full PES file. PesObjectBounds::Of centres the
 * pattern's bounds. CheckPesEmbObject uses those bounds to refuse, before writing, any 16-bit
 * field or segment count the object could not hold. WritePesEmbObject then writes the CEmbOne
 * header, the CSewSeg segment records and the colour log. Both measure points the same way, from
 * the bounds' left and bottom edges, so the check sees the values the writer stores. SegmentPoints
 * holds one record's points until the writer knows its count.
 */
#include "formats/pes/PesEmbObject.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "common/ByteOrder.h"
#include "common/Error.h"
#include "formats/WriteHelper.h"
#include "formats/WriterGeometry.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

// Written between two segment records, including between the parts of a stitch run that is split
// at MaxSegmentPoints.
constexpr std::int32_t SegmentSeparator = 0x8003;
constexpr std::int32_t StitchSegment = 0;
constexpr std::int32_t JumpSegment = 1;
// NoSegment marks that the previous step wrote no record, so no separator is owed before the next
// one.
constexpr std::int32_t NoSegment = -1;
// Segment counts and point counts are 16-bit signed fields.
constexpr std::int32_t MaxSegmentPoints = 32767;
constexpr std::int64_t MaxSegments = 32767;

// The length word counts the UTF-16 units of the text (7 for CEmbOne), and the text's own bytes
// follow it.
void WriteWordString(WriteHelper& out, std::string_view text) {
  out.writeInt16LE(static_cast<std::int32_t>(WriteHelper::utf16Length(text)));
  out.write(text);
}

// Points are written from the left and bottom edges of the bounds, in 32-bit floats.
float LeftEdge(const PesObjectBounds& b) { return static_cast<float>(ceilWide(b.left + b.cx)); }
// With bounds from PesObjectBounds::Of, left + cx is the design's minX and bottom + cy its maxY,
// both ceiled. For example, minY 0 and maxY 50 give cy 25 and bottom 25, so the edge is 50 and
// every y offset is 0 or below.
float BottomEdge(const PesObjectBounds& b) { return static_cast<float>(ceilWide(b.bottom + b.cy)); }

// The points of one segment record, kept as the record holds them (16-bit words) until the
// record's point count is known.
class SegmentPoints {
 public:
  // The buffer is sized for a full record at 4 bytes (an x word and a y word) per point, so add
  // never grows it. Callers keep count within MaxSegmentPoints by checking full() first for stitch
  // runs, or by adding a jump's two points to an empty buffer.
  explicit SegmentPoints(const PesObjectBounds& b)
      : ax(LeftEdge(b)), ay(BottomEdge(b)), words(4 * static_cast<std::size_t>(MaxSegmentPoints)) {}
  void add(float x, float y) {
    // Offsets are ceiled to int and cast to 16 bits, so an offset of -3 is stored as 0xFFFD;
    // CheckPesEmbObject has already checked that they fit Int16Range.
    StoreLE(&words[4 * count], static_cast<std::uint16_t>(ceilInt(x - ax)), 2);
    StoreLE(&words[4 * count + 2], static_cast<std::uint16_t>(ceilInt(y - ay)), 2);
    ++count;
  }
  bool empty() const { return count == 0; }
  bool full() const { return count == MaxSegmentPoints; }
  // Kind, colour and count take a word each, then 4 bytes per point follow: 2 points give 6 + 8 =
  // 14 bytes.
  void writeRecord(ByteBatch& out, std::int32_t kind, std::int32_t color) const {
    out.writeInt16LE(kind);
    out.writeInt16LE(color);
    out.writeInt16LE(static_cast<std::int32_t>(count));
    out.write(std::span<const std::uint8_t>(words.data(), 4 * count));
  }
  void clear() { count = 0; }

 private:
  float ax;
  float ay;
  std::vector<std::uint8_t> words;
  std::size_t count = 0;
};

// A jump before the first stitch starts at the pattern's origin.
bool StartsWithJump(const DataPoints& list) {
  const auto data = list.commandData();
  // Commands other than STITCH and JUMP, such as colour changes, are skipped; a list with neither
  // gives false.
  for (std::int32_t i = 0; i < list.size(); ++i) {
    const std::int32_t cmd = data[i] & 0xFF;
    if (cmd == STITCH || cmd == JUMP) return cmd == JUMP;
  }
  return false;
}

// The records WritePesEmbObject writes: one per run of jumps, one per MaxSegmentPoints stitches
// of a run of stitches.
std::int64_t SegmentCount(const DataPoints& list) {
  const auto data = list.commandData();
  const std::int32_t n = list.size();
  std::int64_t segments = 0;
  for (std::int32_t i = 0; i < n;) {
    const std::int32_t cmd = data[i] & 0xFF;
    std::int64_t run = 1;
    while (i + run < n && (data[i + run] & 0xFF) == cmd) ++run;
    // This mirrors the writer's loop. A run of 70000 stitches gives (70000 + 32766) / 32767 = 3
    // records, any run of jumps gives one, and other commands give none.
    if (cmd == STITCH) segments += (run + MaxSegmentPoints - 1) / MaxSegmentPoints;
    if (cmd == JUMP) ++segments;
    i += static_cast<std::int32_t>(run);
  }
  return segments;
}

}  // namespace

void CheckPesEmbObject(const EmbPattern& pattern, const PesObjectBounds& bounds) {
  const FormatFit fit("PES");
  const std::int64_t width = ceilWide(bounds.width());
  const std::int64_t height = ceilWide(bounds.height());
  // Points lie between the bounds, so the extremes of what is written from the edges lie there too.
  const PatternBounds b = boundsOf(pattern);
  const float ax = LeftEdge(bounds);
  const float ay = BottomEdge(bounds);
  // Both lambdas cast to float and subtract the float edge, as SegmentPoints::add does, so the
  // extremes checked are the offsets that will be written.
  const auto fromLeft = [ax](double x) { return ceilWide(static_cast<float>(x) - ax); };
  const auto fromBottom = [ay](double y) { return ceilWide(static_cast<float>(y) - ay); };
  const std::array<std::int64_t, 10> fields{ceilWide(bounds.left),
                                            ceilWide(bounds.top),
                                            ceilWide(bounds.right),
                                            ceilWide(bounds.bottom),
                                            width,
                                            height,
                                            fromLeft(b.minX),
                                            fromLeft(b.maxX),
                                            fromBottom(b.minY),
                                            fromBottom(b.maxY)};
  // Any field outside 16 bits is reported as a size problem, naming the width and height.
  if (!std::all_of(fields.begin(), fields.end(), [](std::int64_t v) { return Int16Range.holds(v); }))
    fit.refuseSize(width, height, Int16Range.hi, Int16Range.hi);
  // The origin point can lie outside the bounds, so its offsets are checked apart from the
  // extremes above; -ax fits when ax lies in the negated range.
  if (StartsWithJump(pattern.stitches)) {
    // Its first point, the origin, is written as (-ax, -ay).
    fit.position("left edge, when they start with a jump,", Int16Range.negated(),
                 static_cast<std::int64_t>(ax));
    fit.position("bottom edge, when they start with a jump,", Int16Range.negated(),
                 static_cast<std::int64_t>(ay));
  }
  // SegmentCount gives the number of records the writer will produce, checked against the 16-bit
  // count word.
  fit.count("sew segments (runs of stitches and jumps)", MaxSegments, SegmentCount(pattern.stitches),
            {WayOut::Split, WayOut::RunsOfCells, WayOut::AnotherFormat});
}

PesObjectBounds PesObjectBounds::Of(const EmbPattern& pattern) {
  const PatternBounds b = boundsOf(pattern);
  const auto minX = static_cast<float>(b.minX);
  const auto minY = static_cast<float>(b.minY);
  const auto maxX = static_cast<float>(b.maxX);
  const auto maxY = static_cast<float>(b.maxY);
  // The centre is computed in float. For example, x from -100 to 300 gives cx 100, left -200 and
  // right 200, so the stored bounds are symmetric about zero.
  const float cx = (minX + maxX) / 2;
  const float cy = (minY + maxY) / 2;
  return {minX - cx, minY - cy, maxX - cx, maxY - cy, cx, cy};
}

PesSewResult WritePesEmbObject(WriteHelper& out, const EmbPattern& pattern, const PesObjectBounds& bounds,
                               const std::vector<std::shared_ptr<EmbThread>>& references) {
  const float w = bounds.width();
  const float h = bounds.height();
  // Placed in a 130 x 180 mm hoop.
  const float tx = (350.0f + 1300.0f / 2) - w / 2;
  // For w 200 and h 100, tx = 1000 - 100 = 900 and ty = 1000 + 50 = 1050. They become the last two
  // of the six matrix floats below.
  const float ty = (100.0f + h + 1800.0f / 2) - h / 2;

  WriteWordString(out, "CEmbOne");
  // The bounds rectangle is written twice, as two identical sets of four words.
  for (int twice = 0; twice < 2; ++twice) {
    out.writeInt16LE(ceilInt(bounds.left));
    out.writeInt16LE(ceilInt(bounds.top));
    out.writeInt16LE(ceilInt(bounds.right));
    out.writeInt16LE(ceilInt(bounds.bottom));
  }
  for (float m : {1.0f, 0.0f, 0.0f, 1.0f, tx, ty}) out.writeISingle32LE(m);
  out.writeInt16LE(1);
  out.writeInt16LE(1);
  out.writeInt16LE(1);
  out.writeInt16LE(ceilInt(w));
  out.writeInt16LE(ceilInt(h));
  out.writeInt32LE(0);
  out.writeInt32LE(0);
  // The segment count is known only after the records, so its word is reserved here and patched at
  // the end.
  const std::int32_t countField = out.tell();
  out.space_holder(2);
  out.writeInt16LE(0xFFFF);
  out.writeInt16LE(0);
  WriteWordString(out, "CSewSeg");

  PesSewResult result;
  const auto& threads = pattern.ThreadList;
  std::size_t nextThread = 0;
  std::int32_t color = 0;
  // The first thread opens the first colour block at segment 0. With no threads the colour stays
  // 0, the log starts empty, and any colour change throws.
  if (!threads.empty()) {
    color = EmbThread::findNearestIndex(threads[0]->color, references);
    nextThread = 1;
    result.colorLog.insert(result.colorLog.end(), {0, color});
  }

  const DataPoints& list = pattern.stitches;
  const auto xy = list.xyData();
  const auto data = list.commandData();
  const std::int32_t n = list.size();
  SegmentPoints buffer(bounds);
  std::int32_t kind = NoSegment;
  float lastX = 0;
  float lastY = 0;
  const auto command = [data](std::int32_t i) { return data[i] & 0xFF; };
  ByteBatch segments(out);
  const auto writeRecord = [&] {
    buffer.writeRecord(segments, kind, color);
    ++result.segmentCount;
    buffer.clear();
  };
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t cmd = command(i);
    // A separator is owed only when the previous step wrote a record (kind is then not NoSegment),
    // so none comes before the first record and END adds none.
    if (cmd != END && kind != NoSegment) segments.writeInt16LE(SegmentSeparator);
    if (cmd == STITCH) {
      kind = StitchSegment;
      // Stitches fill the buffer until the run ends. A full buffer is written as its own record,
      // followed by a separator, and the run goes on in a new record of the same kind.
      for (; i < n && command(i) == STITCH; ++i) {
        if (buffer.full()) {
          writeRecord();
          segments.writeInt16LE(SegmentSeparator);
        }
        lastX = static_cast<float>(xy[2 * i]);
        lastY = static_cast<float>(xy[2 * i + 1]);
        buffer.add(lastX, lastY);
      }
      // The inner loop stops one past the run; stepping back lets the outer ++i land on that
      // command.
      --i;
    } else if (cmd == JUMP) {
      // A run of jumps is one segment from the last stitch to where the run ends.
      buffer.add(lastX, lastY);
      while (i + 1 < n && command(i + 1) == JUMP) ++i;
      // The jump record holds two points: the last stitch (the origin before any stitch) and where
      // the run ends. lastX and lastY keep the stitch, not the jump's end.
      buffer.add(static_cast<float>(xy[2 * i]), static_cast<float>(xy[2 * i + 1]));
      kind = JumpSegment;
    } else if (cmd == COLOR_CHANGE) {
      // nextThread counts the threads already used; the first one was taken before the loop.
      if (nextThread >= threads.size()) {
        throw Error("PES: colour change " + std::to_string(result.colorLog.size() / 2) + " at stitch " +
                    std::to_string(i) + " has no thread (the pattern lists " +
                    std::to_string(threads.size()) + ")");
      }
      color = EmbThread::findNearestIndex(threads[nextThread++]->color, references);
      // The new block starts at the next record to be written, whose index equals the number of
      // records written so far.
      result.colorLog.insert(result.colorLog.end(), {result.segmentCount, color});
      // Nothing is buffered for a colour change, so the check below resets kind to NoSegment and
      // the next record gets no second separator.
      kind = JumpSegment;
    }
    // A step that buffered points writes them as one record. A step that buffered none (a colour
    // change, END or any other command) clears kind.
    if (!buffer.empty()) {
      writeRecord();
    } else {
      kind = NoSegment;
    }
  }

  // The records go out through the batch; flushing it here places them before the colour log.
  segments.flush();

  // The log's entry count is its number of pairs, one per colour block.
  out.writeInt16LE(static_cast<std::int32_t>(result.colorLog.size() / 2));
  for (std::int32_t v : result.colorLog) out.writeInt16LE(v);
  out.writeInt16LE(0);
  out.writeInt16LE(0);
  // Fills the word reserved at countField now that every record has been counted.
  out.writeSpaceHolder16LE(result.segmentCount, countField);
  return result;
}

}  // namespace moraveen
