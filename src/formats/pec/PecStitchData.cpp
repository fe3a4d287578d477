#include "formats/pec/PecStitchData.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "formats/ByteReader.h"
#include "stitches/EmbThread.h"
#include "stitches/EmbThreadPec.h"

namespace moraveen {
namespace {

constexpr std::uint8_t EndByte = 0xFF;
constexpr std::uint8_t ColorChangeByte = 0xFE;
constexpr std::size_t HeaderSize = 512;
constexpr std::size_t BlockHeaderSize = 20;
constexpr std::uint32_t PecThreads = 65;
constexpr std::size_t IconSize = 228;
constexpr std::string_view Record = "stitch record";

struct PecMove {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  bool jump = false;
  bool trim = false;
};

// A 7-bit short form, or a 12-bit long form whose high nibble holds the flags (0x20 jump; 0x10
// trim, which moves without stitching too).
std::int32_t ReadValue(ByteReader& in, bool& jump, bool& trim) {
  const std::uint8_t first = in.peek(Record);
  if ((first & 0x80) == 0) {
    in.u8(Record);
    return (first & 0x40) != 0 ? first - 0x80 : first;
  }
  const std::uint32_t word = in.u16BE(Record);
  if ((word & 0x3000) != 0) jump = true;
  if ((word & 0x1000) != 0) trim = true;
  const auto v = static_cast<std::int32_t>(word & 0x0FFF);
  return v >= 0x800 ? v - 0x1000 : v;
}

PecMove ReadMove(ByteReader& in) {
  PecMove move;
  move.dx = ReadValue(in, move.jump, move.trim);
  move.dy = ReadValue(in, move.jump, move.trim);
  return move;
}

// After a jump the writer keeps a 00 00 in hand until a stitch moves both ways or the colour
// changes, and writes it just before that record. A 00 00 followed by anything else is a stitch.
bool ClosesJump(const ByteReader& in) {
  ByteReader ahead = in;
  if (ahead.atEnd()) return false;
  const std::uint8_t next = ahead.peek(Record);
  if (next == ColorChangeByte) return true;
  if (next == EndByte) return false;
  const PecMove move = ReadMove(ahead);
  return !move.jump && move.dx != 0 && move.dy != 0;
}

// `blockEnds`: the bytes end where the block's length says the data ends, and a writer that met no
// end point in its pattern stops the data there without the end byte.
void DecodeStitches(std::span<const std::uint8_t> bytes, std::size_t start, const StitchSink& each,
                    std::string_view name, bool blockEnds) {
  ByteReader in(bytes, name, start);
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool jumpOpen = false;
  for (;;) {
    const std::size_t at = in.offset();
    if (in.atEnd() && blockEnds) return;
    if (in.atEnd()) in.fail("stitch data", "ends without its end byte FF", at);
    const std::uint8_t first = in.peek(Record);
    if (first == EndByte) {
      in.u8(Record);
      each({x, y, StitchCommand::End});
      break;
    }
    if (first == ColorChangeByte) {
      in.u8(Record);
      if (in.u8("colour change") != 0xB0) in.fail("colour change", "FE is not followed by B0", at);
      in.u8("colour change");  // 2 and 1 by turns
      each({x, y, StitchCommand::ColorChange});
      jumpOpen = false;
      continue;
    }
    const PecMove move = ReadMove(in);
    if (jumpOpen && !move.jump && move.dx == 0 && move.dy == 0 && ClosesJump(in)) {
      jumpOpen = false;
      continue;
    }
    if (move.trim) each({x, y, StitchCommand::Trim});
    x += move.dx;
    y += move.dy;
    jumpOpen = jumpOpen || move.jump;
    each({x, y, move.jump ? StitchCommand::Jump : StitchCommand::Stitch});
  }
  if (!in.atEnd())
    in.fail("stitch data", "the end byte FF comes before the end of the block", in.offset() - 1);
}

}  // namespace

void DecodePecStitchData(std::span<const std::uint8_t> bytes, std::size_t start, const StitchSink& each,
                         std::string_view name) {
  DecodeStitches(bytes, start, each, name, false);
}

std::vector<StitchRecord> DecodePecStitchData(std::span<const std::uint8_t> bytes, std::size_t start) {
  std::vector<StitchRecord> records;
  records.reserve((bytes.size() - std::min(start, bytes.size())) / 2);
  DecodePecStitchData(bytes, start, [&records](const StitchRecord& record) { records.push_back(record); });
  return records;
}

namespace {

// The PEC section that starts (with its "LA:" label) at `sectionStart`.
std::vector<std::int32_t> DecodePecSection(std::span<const std::uint8_t> bytes, std::size_t sectionStart,
                                           bool iconsEndTheFile, const StitchSink& each,
                                           std::string_view name) {
  ByteReader in(bytes, name, sectionStart);
  const auto label = in.take(3, "label");
  if (std::string_view(reinterpret_cast<const char*>(label.data()), 3) != "LA:")
    in.fail("label", "does not start with LA:", sectionStart);
  std::vector<std::int32_t> colorIndices;
  // Without threads the header holds 64 at offset 40 where a list of threads holds a space.
  in.seek(sectionStart + 40, "header");
  if (in.peek("header") != 0x64) {
    in.seek(sectionStart + 48, "header");
    const std::uint32_t count = in.u8("thread count") + 1;
    colorIndices.reserve(count);
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::size_t at = in.offset();
      const std::uint32_t index = in.u8("thread index");
      if (index >= PecThreads)
        in.fail("thread index", std::to_string(index) + " is not one of the 65 PEC threads", at);
      colorIndices.push_back(static_cast<std::int32_t>(index));
    }
  }
  const std::size_t block = sectionStart + HeaderSize;
  in.seek(block, "stitch block");
  in.u16LE("stitch block");
  const std::size_t lengthAt = in.offset();
  const std::size_t length = in.u24LE("block length");
  // A pattern without points is written as the header alone: no stitch, not even the end byte.
  if (length < BlockHeaderSize || length > in.size() - block) {
    in.fail("block length",
            std::to_string(length) + " does not fit between " + std::to_string(BlockHeaderSize) +
                " and the " + std::to_string(in.size() - block) + " bytes left",
            lengthAt);
  }
  // The thread of each run of stitches, as the writer walks the blocks it draws: the colour changes
  // before a run count threads from the first one on.
  std::vector<std::int32_t> runThreads;
  std::int32_t thread = -1;
  bool inRun = false;
  DecodeStitches(
      bytes.first(block + length), block + BlockHeaderSize,
      [&](const StitchRecord& record) {
        if (record.command == StitchCommand::ColorChange) ++thread;
        if (record.command == StitchCommand::Stitch && !inRun) runThreads.push_back(std::max(thread, 0));
        if (record.command == StitchCommand::Stitch) thread = std::max(thread, 0);
        inRun = record.command == StitchCommand::Stitch;
        each(record);
      },
      name, true);
  // The whole design's icon, then one per run of a colour: threads of one colour share a PEC index,
  // and a run past the listed threads has a colour of its own, so the PEC colours of the listed
  // threads show at most that many runs.
  const auto threadSet = EmbThreadPec::getThreadSet();
  const auto listed = [&](std::int32_t k) { return static_cast<std::size_t>(k) < colorIndices.size(); };
  const auto pecColor = [&](std::int32_t k) {
    return threadSet[static_cast<std::size_t>(colorIndices[static_cast<std::size_t>(k)])]->color;
  };
  std::size_t runs = 1;
  for (std::size_t k = 1; k < runThreads.size(); ++k) {
    const std::int32_t a = runThreads[k - 1];
    const std::int32_t b = runThreads[k];
    runs += listed(a) && listed(b) && pecColor(a) != pecColor(b);
  }
  const std::size_t icons = in.size() - block - length;
  if (icons < (1 + runs) * IconSize || (iconsEndTheFile && icons % IconSize != 0)) {
    in.fail(
        "thumbnails",
        std::to_string(icons) + " bytes are not " + std::to_string(1 + runs) + " or more icons of 228 bytes",
        block + length);
  }
  return colorIndices;
}

}  // namespace

std::vector<std::int32_t> DecodePecFile(std::span<const std::uint8_t> bytes, const StitchSink& each,
                                        std::string_view name) {
  ByteReader in(bytes, name);
  const auto signature = in.take(8, "signature");
  const std::string_view text(reinterpret_cast<const char*>(signature.data()), signature.size());
  if (text == "#PEC0001") return DecodePecSection(bytes, in.offset(), true, each, name);
  if (!text.starts_with("#PES")) in.fail("signature", "is neither #PEC0001 nor a PES signature", 0);
  const std::size_t at = in.offset();
  const std::uint32_t start = in.u32LE("PEC section offset");
  if (start < in.offset() || start >= in.size()) {
    in.fail("PEC section offset",
            std::to_string(start) + " lies outside the file of " + std::to_string(in.size()) + " bytes", at);
  }
  return DecodePecSection(bytes, start, text != "#PES0060", each, name);
}

PecSectionData DecodePecFile(std::span<const std::uint8_t> bytes) {
  PecSectionData section;
  section.colorIndices =
      DecodePecFile(bytes, [&section](const StitchRecord& record) { section.records.push_back(record); });
  return section;
}

WrittenStitches ReadPecStitches(std::span<const std::uint8_t> bytes, const StitchSink& each) {
  const std::vector<std::int32_t> colorIndices = DecodePecFile(bytes, each);
  const auto threadSet = EmbThreadPec::getThreadSet();
  WrittenStitches written;
  for (std::int32_t index : colorIndices) {
    const EmbThread& thread = *threadSet[static_cast<std::size_t>(index)];
    written.threads.push_back({thread.GetDescription(), thread.catalogNumber});
  }
  return written;
}

}  // namespace moraveen
