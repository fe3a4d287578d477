/*
 * Builds an EmbPattern from the PEC section of a PEC or PES file. DecodePecFile checks the section
 * and streams each stitch record into the pattern, returning the PEC thread indices. Those indices
 * become the pattern's thread list. The label is read last, after decoding has checked the section
 * offset.
 */
#include "formats/pec/PecReader.h"

#include <map>
#include <string_view>

#include "formats/ByteReader.h"
#include "formats/ReadPattern.h"
#include "formats/pec/PecStitchData.h"
#include "stitches/EmbThreadPec.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

constexpr std::size_t PecFileSection = 8;  // after "#PEC0001"
constexpr std::size_t LabelWidth = 16;

// Where the section starts; DecodePecFile has checked the offset already.
std::size_t SectionStart(std::span<const std::uint8_t> bytes, const std::string& name) {
  // A file that does not start with #PES is taken as a PEC file, whose section follows the 8-byte
  // signature. A PES file keeps the section offset at byte 8.
  if (std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "#PES") return PecFileSection;
  ByteReader in(bytes, name, 8);
  return in.u32LE("PEC section offset");
}

}  // namespace

PecSectionPattern ReadPecSection(std::span<const std::uint8_t> bytes, const std::string& nameForMessages) {
  PecSectionPattern section{std::make_unique<EmbPattern>(), {}};
  EmbPattern& pattern = *section.pattern;
  section.colorIndices = DecodePecFile(
      bytes, [&pattern](const StitchRecord& record) { AddRecord(pattern, record); }, nameForMessages);
  // Entries with one index are one thread, as the writer's colour matching counts them.
  const auto threadSet = EmbThreadPec::getThreadSet();
  // Repeated indices share one thread object. For example, the indices 5, 12, 5 give three list
  // entries but only two threads.
  std::map<std::int32_t, std::shared_ptr<EmbThread>> threads;
  for (std::int32_t index : section.colorIndices) {
    auto& thread = threads[index];
    if (!thread) thread = std::make_shared<EmbThread>(*threadSet[static_cast<std::size_t>(index)]);
    pattern.ThreadList.push_back(thread);
  }
  // The 16-byte label follows the three characters LA: at the start of the section.
  ByteReader in(bytes, nameForMessages, SectionStart(bytes, nameForMessages) + 3);
  pattern.name = PaddedText(in.take(LabelWidth, "label"));
  return section;
}

std::unique_ptr<EmbPattern> ReadPecData(std::span<const std::uint8_t> bytes,
                                        const std::string& nameForMessages) {
  // The indices are dropped here; they are still reflected in the pattern's thread list.
  return ReadPecSection(bytes, nameForMessages).pattern;
}

}  // namespace moraveen
