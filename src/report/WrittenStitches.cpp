#include "report/WrittenStitches.h"

#include <algorithm>
#include <utility>

#include "common/AsciiText.h"
#include "formats/dst/DstReader.h"
#include "formats/pcs/PcsStitchData.h"
#include "formats/pec/PecStitchData.h"
#include "formats/xxx/XxxStitchData.h"
#include "output/WriteEmbFile.h"
#include "report/SewingReport.h"
#include "stitches/EmbThread.h"
#include "stitches/EmbThreadPec.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

constexpr double PcsUnitsPerMm = 6;

// PES and PEC name the PEC thread each colour was matched to.
WrittenStitches ReadPec(std::span<const std::uint8_t> bytes, const StitchSink& each) {
  const std::vector<std::int32_t> colorIndices = DecodePecFile(bytes, each);
  const auto threadSet = EmbThreadPec::getThreadSet();
  WrittenStitches written;
  for (std::int32_t index : colorIndices) {
    const EmbThread& thread = *threadSet[static_cast<std::size_t>(index)];
    written.threads.push_back({thread.GetDescription(), thread.catalogNumber});
  }
  return written;
}

// A stop takes the slot its colour change announces; the first stop takes the first slot.
WrittenStitches ReadPcs(std::span<const std::uint8_t> bytes, const StitchSink& each) {
  const PcsFileData file = DecodePcsFile(bytes);
  std::ranges::for_each(file.records, each);
  WrittenStitches written;
  written.unitsPerMm = PcsUnitsPerMm;
  const auto slot = [&file](std::int32_t number) -> StoredThread {
    if (number < 0 || static_cast<std::size_t>(number) >= file.slotColors.size()) return {};
    return {EmbThread::GetHexColor(file.slotColors[static_cast<std::size_t>(number)]), {}};
  };
  written.threads.push_back(slot(0));
  for (std::int32_t number : file.colorNumbers) written.threads.push_back(slot(number));
  return written;
}

WrittenStitches ReadXxx(std::span<const std::uint8_t> bytes, const StitchSink& each) {
  const XxxFileData file = DecodeXxxFile(bytes);
  std::ranges::for_each(file.records, each);
  WrittenStitches written;
  for (std::uint32_t color : file.threadColors)
    written.threads.push_back({EmbThread::GetHexColor(color), {}});
  return written;
}

// DST stores no threads: the stops follow the design's colour order.
WrittenStitches ReadDst(std::span<const std::uint8_t> bytes, const StitchSink& each) {
  const std::unique_ptr<EmbPattern> pattern = ReadDstData(bytes, "DST");
  for (std::int32_t i = 0; i < pattern->size(); ++i) {
    StitchRecord record{static_cast<std::int64_t>(pattern->stitches.getX(i)),
                        static_cast<std::int64_t>(pattern->stitches.getY(i)), StitchCommand::Stitch};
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
  return {};
}

const std::vector<std::pair<std::string, StitchReader>>& Readers() {
  static const std::vector<std::pair<std::string, StitchReader>> readers = {
      {".pes", ReadPec}, {".pec", ReadPec}, {".pcs", ReadPcs}, {".xxx", ReadXxx}, {".dst", ReadDst}};
  return readers;
}

}  // namespace

StitchReader StitchReaderFor(const std::string& extension) {
  for (const auto& [known, reader] : Readers()) {
    if (EqualsIgnoringCase(known, extension)) return reader;
  }
  return nullptr;
}

const std::vector<std::string>& ReportExtensions() {
  static const std::vector<std::string> extensions = [] {
    std::vector<std::string> list;
    for (const std::string& extension : SupportedExtensions()) {
      if (StitchReaderFor(extension) != nullptr) list.push_back(extension);
    }
    return list;
  }();
  return extensions;
}

}  // namespace moraveen
