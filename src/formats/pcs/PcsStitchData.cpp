/*
 * Parses a PCS file into its 16 slot colours, the colour number each change announces, absolute
 * positions with commands, and the trimmed name, failing on any byte the layout does not allow.
 * The record count comes from the file size, not from the header's count field, which is read and
 * ignored. ReadPcsStitches passes the records on and builds one thread per colour stop from the
 * slots.
 */
#include "formats/pcs/PcsStitchData.h"

#include <algorithm>
#include <string>

#include "formats/ByteReader.h"
#include "stitches/EmbThread.h"

namespace moraveen {
namespace {

constexpr std::uint32_t ColorSlots = 16;
constexpr std::size_t RecordsStart = 70;
constexpr std::size_t RecordSize = 9;
constexpr std::size_t TailSize = 12 + 2;  // the name and a closing 0
constexpr std::uint32_t PlainFlags = 0;
constexpr std::uint32_t ColorChangeFlags = 3;
constexpr std::uint32_t JumpFlags = 4;

}  // namespace

PcsFileData DecodePcsFile(std::span<const std::uint8_t> bytes, std::string_view name) {
  ByteReader in(bytes, name);
  // The second byte is read only when the first is 0x32; either way the failure points at offset
  // 0.
  if (in.u8("signature") != 0x32 || in.u8("signature") != 0x03) in.fail("signature", "is not 32 03", 0);
  if (const std::uint32_t slots = in.u16LE("colour slots"); slots != ColorSlots)
    in.fail("colour slots", std::to_string(slots) + " instead of 16", 2);
  PcsFileData file;
  for (std::uint32_t slot = 0; slot < ColorSlots; ++slot) {
    const auto rgb = in.take(4, "colour slot");
    file.slotColors.push_back(std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2]);
  }
  in.u16LE("stitch count");
  // After the 70-byte header, 14 bytes hold no records and 23 hold one; 20 fail.
  if (in.left() < TailSize || (in.left() - TailSize) % RecordSize != 0) {
    in.fail(
        "records",
        std::to_string(in.left()) + " bytes after the header are not whole 9-byte records, a name and 00 00",
        RecordsStart);
  }
  const std::size_t count = (in.left() - TailSize) / RecordSize;
  file.records.reserve(count);
  std::int64_t x = 0;
  std::int64_t y = 0;
  for (std::size_t r = 0; r < count; ++r) {
    const std::size_t at = in.offset();
    const std::uint32_t first = in.u8("record");
    const std::int32_t X = in.s24LE("record");
    const std::uint32_t middle = in.u8("record");
    const std::int32_t Y = in.s24LE("record");
    const std::uint32_t flags = in.u8("record flags");
    // A change stores the colour number in its first byte and keeps the last point's position,
    // since its own coordinate fields must be zero.
    if (flags == ColorChangeFlags) {
      if (X != 0 || Y != 0 || middle != 0) in.fail("colour change", "holds a position", at);
      file.colorNumbers.push_back(static_cast<std::int32_t>(first));
      file.records.push_back({x, y, StitchCommand::ColorChange});
      continue;
    }
    if (flags != PlainFlags && flags != JumpFlags)
      in.fail("record flags", std::to_string(flags) + " is none of 0, 3 and 4", at + 8);
    if (first != 0 || middle != 0)
      in.fail("record", "a point record starts its coordinates with a non-zero byte", at);
    x = X;
    y = Y;
    file.records.push_back({x, y, flags == JumpFlags ? StitchCommand::Jump : StitchCommand::Stitch});
  }
  const std::size_t nameAt = in.offset();
  // The name is padded with spaces, while every point record holds zero bytes: a file cut short by
  // whole records shows a zero here.
  const auto nameField = in.take(12, "name");
  for (std::uint8_t c : nameField) {
    if (c == 0) in.fail("name", "holds a zero byte", nameAt);
  }
  file.name.assign(nameField.begin(), nameField.end());
  // An all-space name gives npos, and npos + 1 wraps to 0, so the name becomes empty.
  file.name.erase(file.name.find_last_not_of(' ') + 1);
  // offset - 2 points back at the field just read.
  if (in.u16LE("closing 00 00") != 0) in.fail("closing 00 00", "is not 0", in.offset() - 2);
  return file;
}

WrittenStitches ReadPcsStitches(std::span<const std::uint8_t> bytes, const StitchSink& each) {
  constexpr double PcsUnitsPerMm = 6;
  const PcsFileData file = DecodePcsFile(bytes);
  std::ranges::for_each(file.records, each);
  WrittenStitches written;
  written.unitsPerMm = PcsUnitsPerMm;
  const auto slot = [&file](std::int32_t number) -> StoredThread {
    if (number < 0 || static_cast<std::size_t>(number) >= file.slotColors.size()) return {};
    return {EmbThread::GetHexColor(file.slotColors[static_cast<std::size_t>(number)]), {}};
  };
  // The first stop has no change record, so it takes slot 0; numbers beyond the 16 slots give an
  // empty thread.
  written.threads.push_back(slot(0));
  for (std::int32_t number : file.colorNumbers) written.threads.push_back(slot(number));
  return written;
}

}  // namespace moraveen
