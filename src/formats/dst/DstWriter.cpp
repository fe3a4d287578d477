#include "formats/dst/DstWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/FileNames.h"
#include "formats/WriterGeometry.h"
#include "formats/dst/DstRecord.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

constexpr std::size_t HeaderSize = 512;
constexpr std::size_t LabelWidth = 16;
constexpr std::int64_t MaxRecords = 9'999'999;
constexpr std::int64_t MaxColorChanges = 999;
// Five digits; the origin lies inside the extents, so each has one sign.
constexpr FieldRange AboveOrigin{0, 99999};
constexpr FieldRange BelowOrigin{-99999, 0};
constexpr std::int64_t CountCeiling = std::int64_t{1} << 62;

struct Position {
  std::int64_t x = 0;
  std::int64_t y = 0;  // up
  friend bool operator==(const Position&, const Position&) = default;
};

// Halves away from zero. NaN, infinities and values beyond 2^52 have no whole position.
std::int64_t RoundHalfAway(double v) {
  constexpr double Limit = 4503599627370496.0;  // 2^52
  if (!(v > -Limit && v < Limit)) CoordinateOutOfRange(v);
  return std::llround(v);
}

// num / den (den > 0) to the nearest whole number, halves away from zero, in exact arithmetic.
std::int64_t RoundQuotient(std::int64_t num, std::int64_t den) {
  const std::int64_t magnitude = ((num < 0 ? -num : num) * 2 + den) / (2 * den);
  return num < 0 ? -magnitude : magnitude;
}

// The fewest records whose moves fit in -121..121 on both axes.
std::int64_t StepsOf(Position from, Position to) {
  const std::int64_t longest = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  return std::max<std::int64_t>(1, (longest + DstMaxMove - 1) / DstMaxMove);
}

// The needle's path through the pattern as moves and colour changes, in the file's frame. A
// stitch while no stitch of the colour has been made is reached by jumps first, so that the
// first penetration is at the stitch. Trims and other commands have no record.
template <typename Sink>
void WalkPattern(const EmbPattern& pattern, Position origin, Sink& sink) {
  const auto xy = pattern.stitches.xyData();
  const auto data = pattern.stitches.commandData();
  Position at;
  bool sewing = false;
  for (std::int32_t i = 0; i < pattern.size(); ++i) {
    const std::int32_t cmd = data[i] & 0xFF;
    if (cmd == END) break;
    if (cmd == COLOR_CHANGE) {
      sink.colorChange();
      sewing = false;
      continue;
    }
    if (cmd != STITCH && cmd != JUMP) continue;
    const Position to{RoundHalfAway(xy[2 * i] - static_cast<double>(origin.x)),
                      RoundHalfAway(static_cast<double>(origin.y) - xy[2 * i + 1])};
    if (cmd == STITCH && !sewing && to != at) {
      sink.move(at, to, DstKind::Jump);
      at = to;
    }
    sink.move(at, to, cmd == STITCH ? DstKind::Stitch : DstKind::Jump);
    at = to;
    sewing = sewing || cmd == STITCH;
  }
}

// What the header says about the records: counted before any byte is written.
struct Tally {
  std::int64_t records = 0;
  std::int64_t colorChanges = 0;
  Position last;
  Position low;
  Position high;

  void move(Position from, Position to, DstKind) {
    records = std::min(records + StepsOf(from, to), CountCeiling);
    // The steps of a split move lie between its ends.
    low = {std::min(low.x, to.x), std::min(low.y, to.y)};
    high = {std::max(high.x, to.x), std::max(high.y, to.y)};
    last = to;
  }
  void colorChange() {
    ++records;
    ++colorChanges;
  }
};

// Long moves become equal steps along their line: each step ends at the rounded point of the
// line, measured from the position reached, so the last one lands exactly.
struct RecordWriter {
  ByteBatch& out;

  void put(const DstRecordBytes& record) {
    for (std::uint8_t b : record) out.writeInt8(b);
  }
  void move(Position from, Position to, DstKind kind) {
    const std::int64_t steps = StepsOf(from, to);
    Position reached = from;
    for (std::int64_t k = 1; k <= steps; ++k) {
      const Position next{RoundQuotient(from.x * steps + k * (to.x - from.x), steps),
                          RoundQuotient(from.y * steps + k * (to.y - from.y), steps)};
      put(EncodeDstMove(static_cast<std::int32_t>(next.x - reached.x),
                        static_cast<std::int32_t>(next.y - reached.y), kind));
      reached = next;
    }
  }
  void colorChange() { put(DstColorChangeRecord); }
};

void CheckFits(const Tally& tally) {
  const FormatFit fit("DST");
  fit.position("right edge from the centre", AboveOrigin, tally.high.x);
  fit.position("left edge from the centre", BelowOrigin, tally.low.x);
  fit.position("top edge from the centre", AboveOrigin, tally.high.y);
  fit.position("bottom edge from the centre", BelowOrigin, tally.low.y);
  fit.count("records", MaxRecords, tally.records,
            {WayOut::Split, WayOut::RunsOfCells, WayOut::AnotherFormat});
  fit.count("colour changes", MaxColorChanges, tally.colorChanges, {WayOut::Split, WayOut::AnotherFormat});
}

// Printable ASCII kept, every other character (a UTF-8 sequence counts as one) made '_'.
std::string Label(const std::string& fileName) {
  std::string label;
  for (unsigned char c : BaseNameOf(fileName)) {
    if ((c & 0xC0) == 0x80) continue;
    label += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '_';
  }
  label.resize(LabelWidth, ' ');
  return label;
}

std::string Header(const std::string& label, const Tally& t) {
  const auto sign = [](std::int64_t v) { return v < 0 ? '-' : '+'; };
  char text[HeaderSize + 1];
  const int length = std::snprintf(
      text, sizeof text,
      "LA:%s\rST:%7lld\rCO:%3lld\r+X:%5lld\r-X:%5lld\r+Y:%5lld\r-Y:%5lld\rAX:%c%5lld\rAY:%c%5lld\r"
      "MX:+    0\rMY:+    0\rPD:******\r\x1A",
      label.c_str(), static_cast<long long>(t.records), static_cast<long long>(t.colorChanges),
      static_cast<long long>(t.high.x), static_cast<long long>(-t.low.x), static_cast<long long>(t.high.y),
      static_cast<long long>(-t.low.y), sign(t.last.x), static_cast<long long>(std::abs(t.last.x)),
      sign(t.last.y), static_cast<long long>(std::abs(t.last.y)));
  std::string header(text, static_cast<std::size_t>(length));
  header.resize(HeaderSize, ' ');
  return header;
}

// The centre of the points' bounds, rounded like every position.
Position OriginOf(const EmbPattern& pattern) {
  if (pattern.size() == 0) return {};
  const PatternBounds bounds = boundsOf(pattern);
  return {RoundHalfAway((bounds.minX + bounds.maxX) / 2), RoundHalfAway((bounds.minY + bounds.maxY) / 2)};
}

}  // namespace

void DstWriter::Write() {
  const EmbPattern& source = *pattern;
  const Position origin = OriginOf(source);
  Tally tally;
  WalkPattern(source, origin, tally);
  CheckFits(tally);
  expectSize(HeaderSize + 3 * static_cast<std::size_t>(tally.records + 1));
  const std::string header = Header(Label(source.filename), tally);
  WriteHelper::write(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(header.data()), header.size()));
  ByteBatch out(*this);
  RecordWriter records{out};
  WalkPattern(source, origin, records);
  records.put(DstEndRecord);
  out.flush();
}

}  // namespace moraveen
