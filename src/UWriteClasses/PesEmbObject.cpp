/*
 * Writes one PES embroidery object: a CEmbOne header with the pattern's bounds and placement
 * transform, then a CSewSeg block built from the stitch list. PesObjectBounds::Of centres the
 * bounds on the pattern's middle and keeps that centre in cx, cy. WritePesEmbObject walks the
 * stitches once and turns runs of stitches and of jumps into segment records, separated by 0x8003.
 * It matches each thread to its nearest entry in references and logs which segment starts each
 * colour. The segment count is only known at the end, so it is written back into a placeholder
 * reserved in the header.
 */
#include "UWriteClasses/PesEmbObject.h"

#include <array>
#include <string>
#include <string_view>

#include "UWriteClasses/Interfaces.h"
#include "UWriteClasses/WriteHelper.h"
#include "UWriteClasses/WriterGeometry.h"
#include "design/Error.h"

namespace moraveen {
namespace {

// NoSegment marks that the previous command wrote no record, so no separator goes before the next
// one.
constexpr std::int32_t SegmentSeparator = 0x8003;
constexpr std::int32_t StitchSegment = 0;
constexpr std::int32_t JumpSegment = 1;
constexpr std::int32_t NoSegment = -1;

void WriteWordString(WriteHelper& out, std::string_view text) {
  // The length word comes from utf16Length, not from the byte count of text.
  out.writeInt16LE(static_cast<std::int32_t>(WriteHelper::utf16Length(text)));
  out.write(text);
}

// Points are written from the left and bottom edges of the bounds, in 32-bit floats.
class SegmentPoints {
 public:
  SegmentPoints(float ax, float ay) : ax(ax), ay(ay) {}
  // Each point is stored as an integer offset from (ax, ay). writeRecord emits kind, colour, point
  // count, then each x and y as 16-bit words.
  void add(float x, float y) { points.push_back({ceilInt(x - ax), ceilInt(y - ay)}); }
  bool empty() const { return points.empty(); }
  void writeRecord(ByteBatch& out, std::int32_t kind, std::int32_t color) const {
    out.writeInt16LE(kind);
    out.writeInt16LE(color);
    out.writeInt16LE(static_cast<std::int32_t>(points.size()));
    for (const auto& [x, y] : points) {
      out.writeInt16LE(x);
      out.writeInt16LE(y);
    }
  }
  void clear() { points.clear(); }

 private:
  float ax;
  float ay;
  std::vector<std::array<std::int32_t, 2>> points;
};

}  // namespace

PesObjectBounds PesObjectBounds::Of(const EmbPattern& pattern) {
  const PatternBounds b = boundsOf(pattern);
  const auto minX = static_cast<float>(b.minX);
  const auto minY = static_cast<float>(b.minY);
  const auto maxX = static_cast<float>(b.maxX);
  const auto maxY = static_cast<float>(b.maxY);
  const float cx = (minX + maxX) / 2;
  const float cy = (minY + maxY) / 2;
  // For example, bounds 0..100 by 20..60 give the centre (50, 40) and the box -50, -20, 50, 20.
  return {minX - cx, minY - cy, maxX - cx, maxY - cy, cx, cy};
}

PesSewResult WritePesEmbObject(WriteHelper& out, const EmbPattern& pattern, const PesObjectBounds& bounds,
                               const std::vector<std::shared_ptr<EmbThread>>& references) {
  const float w = bounds.right - bounds.left;
  const float h = bounds.bottom - bounds.top;
  // Placed in a 130 x 180 mm hoop.
  const float tx = (350.0f + 1300.0f / 2) - w / 2;
  // With w = 100, tx = 350 + 650 - 50 = 950. With h = 40, ty = 100 + 40 + 900 - 20 = 1020.
  const float ty = (100.0f + h + 1800.0f / 2) - h / 2;

  WriteWordString(out, "CEmbOne");
  // The same centred bounds are written twice in a row.
  for (int twice = 0; twice < 2; ++twice) {
    out.writeInt16LE(ceilInt(bounds.left));
    out.writeInt16LE(ceilInt(bounds.top));
    out.writeInt16LE(ceilInt(bounds.right));
    out.writeInt16LE(ceilInt(bounds.bottom));
  }
  // An identity 2x2 matrix followed by the translation tx, ty, all as 32-bit floats.
  for (float m : {1.0f, 0.0f, 0.0f, 1.0f, tx, ty}) out.writeISingle32LE(m);
  out.writeInt16LE(1);
  out.writeInt16LE(1);
  out.writeInt16LE(1);
  out.writeInt16LE(ceilInt(w));
  out.writeInt16LE(ceilInt(h));
  out.writeInt32LE(0);
  out.writeInt32LE(0);
  // Two bytes are reserved here for the segment count. writeSpaceHolder16LE fills them after the
  // loop.
  const std::int32_t countField = out.tell();
  out.space_holder(2);
  out.writeInt16LE(0xFFFF);
  out.writeInt16LE(0);
  WriteWordString(out, "CSewSeg");

  PesSewResult result;
  const auto& threads = pattern.ThreadList;
  std::size_t nextThread = 0;
  std::int32_t color = 0;
  // The first thread's colour applies from segment 0. colorLog holds pairs of (segment index,
  // colour index).
  if (!threads.empty()) {
    color = EmbThread::findNearestIndex(threads[0]->color, references);
    nextThread = 1;
    result.colorLog.insert(result.colorLog.end(), {0, color});
  }

  const DataPoints& list = pattern.stitches;
  const double* xy = list.xyData();
  const std::int32_t* data = list.commandData();
  const std::int32_t n = list.size();
  // Adding the centre back to the centred left and bottom gives the pattern's own minX and maxY,
  // rounded with ceilInt. Points are measured from that corner.
  SegmentPoints buffer(static_cast<float>(ceilInt(bounds.left + bounds.cx)),
                       static_cast<float>(ceilInt(bounds.bottom + bounds.cy)));
  std::int32_t kind = NoSegment;
  float lastX = 0;
  float lastY = 0;
  const auto command = [data](std::int32_t i) { return data[i] & 0xFF; };
  ByteBatch segments(out);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t cmd = command(i);
    // A separator goes before any command other than END, but only when the previous command wrote
    // a record.
    if (cmd != END && kind != NoSegment) segments.writeInt16LE(SegmentSeparator);
    if (cmd == STITCH) {
      for (; i < n && command(i) == STITCH; ++i) {
        lastX = static_cast<float>(xy[2 * i]);
        lastY = static_cast<float>(xy[2 * i + 1]);
        buffer.add(lastX, lastY);
      }
      // The inner loop stops one past the run, so stepping back lets the outer ++i land on the
      // first non-stitch command.
      --i;
      kind = StitchSegment;
    } else if (cmd == JUMP) {
      // A run of jumps is one segment from the last stitch to where the run ends.
      buffer.add(lastX, lastY);
      while (i + 1 < n && command(i + 1) == JUMP) ++i;
      // Before any stitch, lastX and lastY are still 0, so a leading jump segment starts at the
      // origin.
      buffer.add(static_cast<float>(xy[2 * i]), static_cast<float>(xy[2 * i + 1]));
      kind = JumpSegment;
    } else if (cmd == COLOR_CHANGE) {
      // Each colour change takes the next thread in order. Running out of threads throws a
      // moraveen Error naming the change and the stitch.
      if (nextThread >= threads.size()) {
        throw Error("PES: colour change " + std::to_string(result.colorLog.size() / 2) + " at stitch " +
                    std::to_string(i) + " has no thread (the pattern lists " +
                    std::to_string(threads.size()) + ")");
      }
      color = EmbThread::findNearestIndex(threads[nextThread++]->color, references);
      // The logged index is the number of records written so far, which is the index of the
      // segment the new colour starts with.
      result.colorLog.insert(result.colorLog.end(), {result.segmentCount, color});
      kind = JumpSegment;
    }
    // Colour changes, END and other commands add no points. They write no record and reset kind,
    // so the next segment gets no separator.
    if (!buffer.empty()) {
      buffer.writeRecord(segments, kind, color);
      ++result.segmentCount;
    } else {
      kind = NoSegment;
    }
    buffer.clear();
  }

  // The segments were written through a ByteBatch over out. It is flushed before the colour table
  // is written directly to out.
  segments.flush();

  // The colour table is the number of (segment, colour) pairs followed by the pairs themselves.
  out.writeInt16LE(static_cast<std::int32_t>(result.colorLog.size() / 2));
  for (std::int32_t v : result.colorLog) out.writeInt16LE(v);
  out.writeInt16LE(0);
  out.writeInt16LE(0);
  out.writeSpaceHolder16LE(result.segmentCount, countField);
  return result;
}

}  // namespace moraveen
