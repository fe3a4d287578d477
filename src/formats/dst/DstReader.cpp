/*
 * Decodes a DST file into a pattern of absolute positions: after the 512-byte header, whose LA
 * field names the pattern, each 3-byte record is decoded, its move is added to a running position
 * with y flipped to point down, and the position is stored with the record's command until the end
 * record. Errors throw through ByteReader's fail, so the loop leaves only by returning or
 * throwing. ReadDstStitches reruns this and turns each point's command back into a StitchRecord.
 */
#include "formats/dst/DstReader.h"

#include <algorithm>

#include "common/FileBytes.h"
#include "formats/ByteReader.h"
#include "formats/ReadPattern.h"
#include "formats/dst/DstRecord.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

constexpr std::size_t HeaderSize = 512;
constexpr std::size_t RecordSize = 3;
constexpr std::size_t MaxRecords = 9'999'999;  // before the end: the header's 7-digit count
constexpr std::size_t LabelStart = 3;
constexpr std::size_t LabelWidth = 16;

// The label field without its padding, when the header has one.
std::string LabelOf(std::span<const std::uint8_t> header) {
  // A header that does not start with LA: gives an empty name rather than an error.
  if (header[0] != 'L' || header[1] != 'A' || header[2] != ':') return {};
  return PaddedText(header.subspan(LabelStart, LabelWidth));
}

std::int32_t CommandOf(DstKind kind) {
  switch (kind) {
    case DstKind::Stitch:
      return STITCH;
    case DstKind::Jump:
      return JUMP;
    case DstKind::ColorChange:
      return COLOR_CHANGE;
    case DstKind::End:
      break;
  }
  // End, and any value outside the enum, becomes END.
  return END;
}

}  // namespace

std::unique_ptr<EmbPattern> ReadDstData(std::span<const std::uint8_t> bytes,
                                        const std::string& nameForMessages) {
  ByteReader in(bytes, nameForMessages);
  if (in.size() < HeaderSize) {
    in.fail("header", std::to_string(in.size()) + " bytes, a DST file starts with 512", in.size());
  }
  auto pattern = std::make_unique<EmbPattern>();
  pattern->name = LabelOf(in.take(HeaderSize, "header"));
  // Capped at one more than MaxRecords, leaving room for the end record; otherwise a full 32 MiB
  // file would ask for about 11.2 million.
  pattern->stitches.reserve(static_cast<std::int32_t>(std::min(in.left() / RecordSize, MaxRecords + 1)));
  std::int64_t x = 0;
  std::int64_t y = 0;
  for (std::size_t index = 0;; ++index) {
    const std::size_t at = in.offset();
    const auto fail = [&](const std::string& problem) {
      in.fail("record " + std::to_string(index), problem, at);
    };
    if (in.atEnd()) fail("the file ends without an end record");
    if (in.left() < RecordSize) {
      fail("cut off by the end of the file after " + std::to_string(in.left()) + " of 3 bytes");
    }
    const auto record = in.take(RecordSize, "record");
    const DstMove move = DecodeDstRecord({record[0], record[1], record[2]});
    if (move.kind == DstKind::End) {
      pattern->addStitchAbs(static_cast<double>(x), static_cast<double>(y), END);
      return pattern;
    }
    // Checked after the end test, so exactly 9,999,999 moves followed by the end record still
    // read.
    if (index == MaxRecords) fail("more than 9999999 records before the end record");
    x += move.dx;
    y -= move.dy;  // the file's y axis points up
    pattern->addStitchAbs(static_cast<double>(x), static_cast<double>(y), CommandOf(move.kind));
  }
}

std::unique_ptr<EmbPattern> ReadDstFile(const std::filesystem::path& path) {
  return ReadDstData(ReadFileBytes(path, MaxDstFileBytes, "DST file"), PathToUtf8(path.filename()));
}

WrittenStitches ReadDstStitches(std::span<const std::uint8_t> bytes, const StitchSink& each) {
  const std::unique_ptr<EmbPattern> pattern = ReadDstData(bytes, "DST");
  for (std::int32_t i = 0; i < pattern->size(); ++i) {
    StitchRecord record{static_cast<std::int64_t>(pattern->stitches.getX(i)),
                        static_cast<std::int64_t>(pattern->stitches.getY(i)), StitchCommand::Stitch};
    // Only the low byte holds the command; anything not matched stays a Stitch.
    switch (pattern->getData(i) & 0xFF) {
      case JUMP:
        record.command = StitchCommand::Jump;
        break;
      case COLOR_CHANGE:
        record.command = StitchCommand::ColorChange;
        break;
      case END:
        record.command = StitchCommand::End;
        break;
      default:
        break;
    }
    each(record);
  }
  // No threads: DST stores none.
  return {};
}

}  // namespace moraveen
