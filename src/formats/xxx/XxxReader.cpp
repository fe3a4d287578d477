#include "formats/xxx/XxxReader.h"

#include "formats/ReadPattern.h"
#include "formats/xxx/XxxStitchData.h"
#include "stitches/Interfaces.h"

namespace moraveen {

std::unique_ptr<EmbPattern> ReadXxxData(std::span<const std::uint8_t> bytes,
                                        const std::string& nameForMessages) {
  const XxxFileData file = DecodeXxxFile(bytes, nameForMessages);
  auto pattern = std::make_unique<EmbPattern>();
  for (const StitchRecord& record : file.records) AddRecord(*pattern, record);
  // The end marker stops the data where the needle is, as the pattern's END did.
  const StitchRecord last = file.records.empty() ? StitchRecord{} : file.records.back();
  AddRecord(*pattern, {last.x, last.y, StitchCommand::End});
  for (std::uint32_t rgb : file.threadColors) {
    pattern->ThreadList.push_back(ThreadOfRgb(rgb));
  }
  return pattern;
}

}  // namespace moraveen
