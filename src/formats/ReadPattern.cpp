/*
 * Turns decoded stitch records and colours into pattern entries and threads, and trims fixed-width
 * text fields for the readers.
 */
#include "formats/ReadPattern.h"

#include "stitches/Interfaces.h"

namespace moraveen {

std::int32_t PatternCommand(StitchCommand command) {
  switch (command) {
    case StitchCommand::Stitch:
      return STITCH;
    case StitchCommand::Jump:
      return JUMP;
    case StitchCommand::ColorChange:
      return COLOR_CHANGE;
    case StitchCommand::Trim:
      return TRIM;
    case StitchCommand::End:
      break;
  }
  // End falls through to END here, as does any value outside the enum.
  return END;
}

void AddRecord(EmbPattern& pattern, const StitchRecord& record) {
  pattern.addStitchAbs(static_cast<double>(record.x), static_cast<double>(record.y),
                       PatternCommand(record.command));
}

std::shared_ptr<EmbThread> ThreadOfRgb(std::uint32_t rgb) {
  // 0x12AB34 splits into red 0x12, green 0xAB and blue 0x34.
  return std::make_shared<EmbThread>(EmbThread::FromRgb(static_cast<std::int32_t>(rgb >> 16),
                                                        static_cast<std::int32_t>((rgb >> 8) & 0xFF),
                                                        static_cast<std::int32_t>(rgb & 0xFF), "", ""));
}

std::string PaddedText(std::span<const std::uint8_t> field) {
  std::string text(field.begin(), field.end());
  // Only trailing spaces go. For an all-space field find_last_not_of gives npos, and npos + 1
  // wraps to 0, leaving an empty string.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace moraveen
