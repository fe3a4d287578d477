/*
 * Writes PES files of version 1 or 6, full or truncated, each as a signature, a PES part and the
 * PEC section that PecWriter writes. writeAroundPec joins the two parts. It reserves the 32-bit
 * field after the signature, lets the version's method write its PES part, then stores in that
 * field the offset where the PEC section begins. Full files carry the embroidery object from
 * PesEmbObject. Version 6 files also end with an appendix that repeats the PEC colour indices and
 * colours.
 */
#include "formats/pes/PesWriter.h"

#include <string>

#include "common/Error.h"
#include "formats/WriterThreads.h"
#include "formats/pes/PesEmbObject.h"
#include "stitches/EmbThreadPec.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

// The section-offset field sits right after the 8-byte signature.
constexpr std::int32_t PecOffsetField = 8;
// These match AppendixColors in the reader: 128 bytes for the index list, 144 bytes per colour,
// then 3 bytes per colour.
constexpr std::int32_t AppendixIndexRoom = 128;
constexpr std::int32_t AppendixBytesPerColor = 144;

}  // namespace

void PesWriter::Write() {
  if (version != 1 && version != 6)
    throw Error("PES version " + std::to_string(version) + " is not supported (only 1 and 6)");
  PreparePec("PES");
  // Only full files with stitches write the embroidery object, so only those are checked. Like
  // PreparePec, the check runs before any byte is written.
  if (!truncated && pattern->size() > 0) CheckPesEmbObject(*pattern, PesObjectBounds::Of(*pattern));
  // The PEC section's stitch data does not depend on what comes before it.
  if (WriterMayUseSecondThread()) EncodeStitchDataAhead();
  if (version == 1) {
    truncated ? writeTruncatedVersion1() : writeFullVersion1();
  } else {
    truncated ? writeTruncatedVersion6() : writeFullVersion6();
  }
}

template <typename Part>
PecWriter::ColorLists PesWriter::writeAroundPec(Part partBeforePec) {
  // field is the position of the reserved offset (8, right after the signature), and tell() after
  // the part is where Write_pec begins.
  const std::int32_t field = tell();
  space_holder(4);
  partBeforePec();
  writeSpaceHolder32LE(tell(), field);
  return Write_pec();
}

void PesWriter::writeFullVersion1() {
  write(std::string_view("#PES0001"));
  writeAroundPec([this] {
    const bool hasPoints = pattern->size() > 0;
    writeInt16LE(1);
    writeInt16LE(1);
    // An empty pattern writes a zero object count and no object.
    writeInt16LE(hasPoints ? 1 : 0);
    writeInt16LE(hasPoints ? 0xFFFF : 0);
    writeInt16LE(0);
    if (hasPoints)
      WritePesEmbObject(*this, *pattern, PesObjectBounds::Of(*pattern), EmbThreadPec::getThreadSet());
  });
}

void PesWriter::writeTruncatedVersion1() {
  write(std::string_view("#PES0001"));
  // 8 + 4 + 10 = 22, so the PEC section begins right after the ten zero bytes below.
  writeInt32LE(PecOffsetField + 4 + 10);
  for (int i = 0; i < 10; ++i) writeInt8(0);
  Write_pec();
}

void PesWriter::writeFullVersion6() {
  write(std::string_view("#PES0060"));
  const ColorLists lists = writeAroundPec([this] {
    const bool hasPoints = pattern->size() > 0;
    writeVersion6Header(pattern->ThreadList, hasPoints ? 1 : 0);
    writeInt16LE(hasPoints ? 0xFFFF : 0);
    writeInt16LE(0);
    if (!hasPoints) return;
    const PesSewResult sew =
        WritePesEmbObject(*this, *pattern, PesObjectBounds::Of(*pattern), pattern->ThreadList);
    // Two zero dwords follow the object, then an (i, 0) pair for each integer of the colour log,
    // which makes two pairs per colour block.
    writeInt32LE(0);
    writeInt32LE(0);
    for (std::size_t i = 0; i < sew.colorLog.size(); ++i) {
      writeInt32LE(static_cast<std::int32_t>(i));
      writeInt32LE(0);
    }
  });
  // The appendix and the closing zero word follow the PEC section and end the file in the shape
  // AppendixColors checks for.
  writePecAppendix(lists);
  writeInt16LE(0);
}

void PesWriter::writeTruncatedVersion6() {
  write(std::string_view("#PES0060"));
  const ColorLists lists = writeAroundPec([this] {
    // The truncated header lists the whole PEC thread set. When that count differs from the
    // section's threads, the reader takes the colours from the appendix instead.
    writeVersion6Header(EmbThreadPec::getThreadSet(), 0);
    for (int i = 0; i < 5; ++i) writeInt8(0);
    writeInt16LE(0);
    writeInt16LE(0);
  });
  writePecAppendix(lists);
  writeInt16LE(0);
}

void PesWriter::writeVersion6Header(const std::vector<std::shared_ptr<EmbThread>>& threads,
                                    std::int32_t last) {
  writeInt16LE(1);
  write(std::string_view("02"));
  // An empty name is written as untitled.
  writeByteString(pattern->name.empty() ? std::string_view("untitled") : std::string_view(pattern->name));
  writeByteString(pattern->category);
  writeByteString(pattern->author);
  writeByteString(pattern->keywords);
  writeByteString(pattern->comments);
  for (std::int32_t v : {0, 0, 100, 100, 0, 200, 200, 100, 100, 100, 7, 19, 1, 1, 0, 100, 1, 0})
    writeInt16LE(v);
  writeInt8(0);
  for (float m : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) writeISingle32LE(m);
  writeInt16LE(0);
  writeInt16LE(0);
  writeInt16LE(0);
  writeInt16LE(static_cast<std::int32_t>(threads.size()));
  for (const auto& thread : threads) writeThreadRecord(*thread);
  // last is 1 when an embroidery object follows and 0 when none does.
  writeInt16LE(last);
}

// ReadVersion6Part reads this same layout: catalogue string, three colour bytes and a zero, a
// 32-bit word, then description, brand and chart.
void PesWriter::writeThreadRecord(const EmbThread& thread) {
  writeByteString(thread.catalogNumber);
  writeInt8(thread.GetRed());
  writeInt8(thread.GetGreen());
  writeInt8(thread.GetBlue());
  writeInt8(0);
  writeInt32LE(10);
  writeByteString(thread.GetDescription());
  writeByteString(thread.GetBrand());
  writeByteString(thread.GetChart());
}

void PesWriter::writePecAppendix(const ColorLists& lists) {
  for (std::int32_t index : lists.indices) writeInt8(index);
  // Pads the index list with 0x20 up to 128 bytes. For example, 3 threads give 4 index bytes (n -
  // 1 and three indices) and 124 padding bytes.
  for (auto i = static_cast<std::int32_t>(lists.indices.size()); i < AppendixIndexRoom; ++i) writeInt8(0x20);
  for (std::size_t i = 0; i < lists.colors.size() * AppendixBytesPerColor; ++i) writeInt8(0);
  // Each colour's low 24 bits go out little-endian in 3 bytes.
  for (TAlphaColor color : lists.colors) writeInt24LE(static_cast<std::int32_t>(color & 0xFFFFFF));
}

void PesWriter::writeByteString(std::string_view text) {
  // The text is cut to 255 UTF-16 units so that its length fits the byte written before it.
  const std::string cut = WriteHelper::leftUtf16(text, 255);
  writeInt8(static_cast<std::int32_t>(WriteHelper::utf16Length(cut)));
  write(std::string_view(cut));
}

}  // namespace moraveen
