/*
 * Decodes an XXX file into absolute stitch records and thread colours, checking each region
 * against the format's fixed layout. DecodeXxxFile reads the thread count and the stitch data's
 * end offset from the header. It walks the moves from offset 256 up to that end, adding each one
 * to a position that starts at the hoop's centre. It then checks the end marker, the colour table,
 * which is at least 21 entries long, and the closing bytes. ReadXxxStitches feeds the decoded
 * records to a sink and returns the colours as stored threads.
 */
#include "formats/xxx/XxxStitchData.h"

#include <algorithm>
#include <array>
#include <string>

#include "formats/ByteReader.h"
#include "stitches/EmbThread.h"

namespace moraveen {
namespace {

// Header offsets: 23 + 4 + 12 = 39 for the thread count, and 252 = 0xFC for the stitch data's end
// offset.
constexpr std::size_t ThreadCountField = 39;
constexpr std::size_t EndField = 252;
constexpr std::size_t StitchesStart = 256;
constexpr std::size_t TableEntries = 21;
constexpr std::uint8_t Escape = 0x7F;
constexpr std::uint8_t LongMove = 0x7D;
// The writer measures its first move from the same centre, so decoded positions land where the
// pattern's points were.
constexpr std::int64_t OriginX = 1250;
constexpr std::int64_t OriginY = 2250;
constexpr std::array<std::uint8_t, 6> EndMarker{0x7F, 0x7F, 0x02, 0x14, 0x00, 0x00};
constexpr std::array<std::uint8_t, 6> Closing{0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x01};

StitchCommand CommandOfEscape(ByteReader& in) {
  // Taken before the command byte is read, so a failure names the command byte's own offset.
  const std::size_t at = in.offset();
  switch (in.u8("escape")) {
    case 0x01:
      return StitchCommand::Jump;
    case 0x03:  // the trim, written for the pattern's code 2
      return StitchCommand::Trim;
    case 0x08:
      return StitchCommand::ColorChange;
    default:
      in.fail("escape", "is none of 01, 03 and 08", at);
  }
}

bool Equals(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, 6>& expected) {
  // With both ranges given, a span of a different length compares unequal, not only one with
  // different bytes.
  return std::equal(bytes.begin(), bytes.end(), expected.begin(), expected.end());
}

}  // namespace

XxxFileData DecodeXxxFile(std::span<const std::uint8_t> bytes, std::string_view name) {
  ByteReader in(bytes, name);
  in.seek(ThreadCountField, "thread count");
  const std::uint32_t threads = in.u32LE("thread count");
  in.seek(EndField, "end marker offset");
  const std::size_t end = in.u32LE("end marker offset");
  // The end must fall between the start of the stitch data and the end of the file. For example,
  // an end of 0x80 would put the end marker inside the header.
  if (end < StitchesStart || end > in.size()) {
    in.fail("end marker offset", std::to_string(end) + " lies outside the stitch data's room", EndField);
  }
  // The stitch data must stop exactly where the header says the end marker is.
  ByteReader data(bytes.first(end), name, StitchesStart);
  XxxFileData file;
  // Each move takes at least two bytes, so half the stitch bytes is an upper bound on the record
  // count.
  file.records.reserve(data.left() / 2);
  std::int64_t x = OriginX;
  std::int64_t y = OriginY;
  while (!data.atEnd()) {
    StitchCommand command = StitchCommand::Stitch;
    // An escape (7F, then a command byte) may precede either a short or a long move; without one,
    // the record is a plain stitch.
    if (data.peek("move") == Escape) {
      data.u8("move");
      command = CommandOfEscape(data);
    }
    std::int32_t dx = 0;
    std::int32_t up = 0;  // the file's y axis points up
    if (data.peek("move") == LongMove) {
      data.u8("move");
      dx = data.s16LE("move");
      up = data.s16LE("move");
    } else {
      // Short moves are two signed bytes. For example, 05 FE gives dx 5 and up -2, taking (1250,
      // 2250) to (1255, 2252).
      dx = static_cast<std::int8_t>(data.u8("move"));
      up = static_cast<std::int8_t>(data.u8("move"));
    }
    x += dx;
    // Subtracting turns the file's upward y into the pattern's downward y.
    y -= up;
    file.records.push_back({x, y, command});
  }
  // Uses the whole-file reader, since the stitch reader was bounded at `end` and cannot see the
  // marker.
  in.seek(end, "end marker");
  if (!Equals(in.take(EndMarker.size(), "end marker"), EndMarker))
    in.fail("end marker", "is not 7F 7F 02 14 00 00", end);
  const std::size_t tableAt = in.offset();
  // The table always has room for 21 entries and grows past that only when the header counts more
  // threads.
  const std::size_t entries = std::max<std::size_t>(threads, TableEntries);
  // Everything after the marker must be exactly the table plus the closing bytes. For example, 3
  // threads need 21 × 4 + 6 = 90 bytes.
  if (in.left() / 4 < entries || in.left() - 4 * entries != Closing.size()) {
    in.fail("colour table",
            std::to_string(in.left()) + " bytes do not hold " + std::to_string(entries) +
                " entries and 00 FF FF FF 00 01",
            tableAt);
  }
  file.threadColors.reserve(threads);
  for (std::uint32_t k = 0; k < threads; ++k) {
    const auto entry = in.take(4, "thread colour");
    // The entry's first byte is skipped; bytes 1 to 3 are red, green and blue, packed as 0xRRGGBB.
    file.threadColors.push_back(std::uint32_t{entry[1]} << 16 | std::uint32_t{entry[2]} << 8 | entry[3]);
  }
  // The closing bytes sit at the file's very end, past any unused padding entries of the table.
  in.seek(in.size() - Closing.size(), "closing bytes");
  if (!Equals(in.take(Closing.size(), "closing bytes"), Closing))
    in.fail("closing bytes", "are not 00 FF FF FF 00 01", in.size() - Closing.size());
  return file;
}

WrittenStitches ReadXxxStitches(std::span<const std::uint8_t> bytes, const StitchSink& each) {
  // No name is passed, so messages start with the default "XXX".
  const XxxFileData file = DecodeXxxFile(bytes);
  std::ranges::for_each(file.records, each);
  WrittenStitches written;
  for (std::uint32_t color : file.threadColors)
    written.threads.push_back({EmbThread::GetHexColor(color), {}});
  return written;
}

}  // namespace moraveen
