#include "formats/pcs/PcsWriter.h"

#include "formats/WriterGeometry.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

constexpr std::int32_t ColorSlots = 16;
constexpr std::int32_t RecordSize = 9;
constexpr std::int32_t NameWidth = 12;
constexpr std::int32_t HoopHeight = 690;  // 115 mm in sixths of a millimetre
constexpr std::int32_t JumpFlag = 4;
constexpr std::int32_t ColorChangeFlag = 3;
constexpr FieldRange Int24Range{-0x800000, 0x7FFFFF};
constexpr std::int64_t MaxCount = 0xFFFF;  // the unsigned 16-bit count field
constexpr std::int64_t MaxColorChanges = 0xFF;
constexpr int SixthsPerMm = 6;

// Tenths of a millimetre in sixths, before rounding up.
double InSixths(double v) { return 0.6 * v; }

void WritePoint(ByteBatch& out, std::int32_t X, std::int32_t Y, std::int32_t flags) {
  out.writeInt8(0);
  out.writeInt24LE(X);
  out.writeInt8(0);
  out.writeInt24LE(Y);
  out.writeInt8(flags);
}

}  // namespace

void PcsWriter::checkFits() const {
  const FormatFit fit("PCS");
  const PatternBounds bounds = boundsOf(*pattern);
  if (pattern->size() > 0) {
    // Y counts upwards from the hoop's bottom edge: 690 - v fits while v lies in this range.
    const FieldRange down = Int24Range.negated().shifted(HoopHeight);
    fit.position("left edge", Int24Range, ceilWide(InSixths(bounds.minX)), SixthsPerMm);
    fit.position("right edge", Int24Range, ceilWide(InSixths(bounds.maxX)), SixthsPerMm);
    fit.position("top edge", down, ceilWide(InSixths(bounds.minY)), SixthsPerMm);
    fit.position("bottom edge", down, ceilWide(InSixths(bounds.maxY)), SixthsPerMm);
  }
  // Only a large design is refused: more threads than points (never made by a conversion) still
  // wraps the count below zero, as it always has.
  fit.count("stitches", MaxCount, static_cast<std::int64_t>(pattern->size()) - pattern->getThreadCount() + 1,
            {WayOut::Split, WayOut::AnotherFormat});
  // Each colour change record numbers the colour it starts in one byte.
  std::int64_t changes = 0;
  const auto commands = pattern->stitches.commandData();
  for (std::int32_t i = 0; i < pattern->size(); ++i) changes += (commands[i] & 0xFF) == COLOR_CHANGE;
  fit.count("colour changes", MaxColorChanges, changes, {WayOut::Split, WayOut::AnotherFormat});
}

void PcsWriter::Write() {
  checkFits();
  const std::int32_t n = pattern->getThreadCount();
  const DataPoints& list = pattern->stitches;
  const std::int32_t points = list.size();
  expectSize(stream->size() + 70 + static_cast<std::size_t>(RecordSize) * (points + n) + NameWidth * 4 + 2);

  writeInt8(0x32);
  writeInt8(0x03);
  writeInt16LE(ColorSlots);
  for (std::int32_t slot = 0; slot < ColorSlots; ++slot) {
    if (slot < n) {
      const EmbThread& thread = *pattern->ThreadList[static_cast<std::size_t>(slot)];
      writeInt8(thread.GetRed());
      writeInt8(thread.GetGreen());
      writeInt8(thread.GetBlue());
      writeInt8(0);
    } else {
      writeInt32LE(0);
    }
  }
  writeInt16LE(points - n + 1);

  const auto xy = list.xyData();
  const auto data = list.commandData();
  ByteBatch records(*this);
  std::int32_t changes = 0;
  for (std::int32_t i = 0; i < points; ++i) {
    const std::int32_t X = ceilInt(InSixths(xy[2 * i]));
    const std::int32_t Y = HoopHeight - ceilInt(InSixths(xy[2 * i + 1]));
    const std::int32_t cmd = data[i] & 0xFF;
    if (cmd == COLOR_CHANGE) {
      records.writeInt8(++changes);
      records.writeInt24LE(0);
      records.writeInt8(0);
      records.writeInt24LE(0);
      records.writeInt8(ColorChangeFlag);
      if (X == 0 && Y == 0) continue;
      WritePoint(records, X, Y, 0);
    } else {
      WritePoint(records, X, Y, cmd == JUMP ? JumpFlag : 0);
    }
  }
  records.flush();

  write(std::string_view(WriteHelper::fixedWidth(pattern->name, NameWidth)));
  writeInt16LE(0);
}

}  // namespace moraveen
