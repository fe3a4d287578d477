#include "formats/pcs/PcsReader.h"

#include <algorithm>
#include <cmath>

#include "formats/ReadPattern.h"
#include "formats/pcs/PcsStitchData.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

constexpr std::int64_t HoopHeight = 690;  // the file's y counts up from the bottom of 115 mm

// The writer stores the ceiling of 0.6 * v: the tenths given back are a value it turns into the
// same sixths again, so a file read and written keeps every point.
double TenthsOf(std::int64_t sixths) {
  const auto target = static_cast<double>(sixths);
  double v = target / 0.6;
  while (std::ceil(0.6 * v) > target) v = std::nextafter(v, -HUGE_VAL);
  while (std::ceil(0.6 * v) < target) v = std::nextafter(v, HUGE_VAL);
  return v;
}

}  // namespace

std::unique_ptr<EmbPattern> ReadPcsData(std::span<const std::uint8_t> bytes,
                                        const std::string& nameForMessages) {
  const PcsFileData file = DecodePcsFile(bytes, nameForMessages);
  auto pattern = std::make_unique<EmbPattern>();
  pattern->name = file.name;
  const auto add = [&pattern](const StitchRecord& record, std::int32_t command) {
    pattern->addStitchAbs(TenthsOf(record.x), TenthsOf(HoopHeight - record.y), command);
  };
  const std::vector<StitchRecord>& records = file.records;
  const auto samePlace = [](const StitchRecord& a, const StitchRecord& b) {
    return a.x == b.x && a.y == b.y;
  };
  for (std::size_t k = 0; k < records.size(); ++k) {
    const StitchRecord& record = records[k];
    if (record.command == StitchCommand::ColorChange) {
      add(record, COLOR_CHANGE);
      // The writer leaves the change's own point out where it lies at 0, 0 in the file.
      const bool restated = k + 1 < records.size() && records[k + 1].command == StitchCommand::Stitch &&
                            samePlace(records[k + 1], record) && (record.x != 0 || record.y != 0);
      if (restated) ++k;
    } else if (k + 1 == records.size() && record.command == StitchCommand::Stitch &&
               (k == 0 || samePlace(records[k - 1], record))) {
      add(record, END);
      break;
    } else {
      add(record, PatternCommand(record.command));
    }
    if (k + 1 == records.size()) add(record, END);
  }
  // The colour of each stop that sews, while its slot exists.
  std::vector<std::int32_t> slots{0};
  slots.insert(slots.end(), file.colorNumbers.begin(), file.colorNumbers.end());
  slots.resize(std::min(slots.size(), static_cast<std::size_t>(pattern->ColorBlockCount())));
  for (std::int32_t slot : slots) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= file.slotColors.size()) break;
    const std::uint32_t rgb = file.slotColors[static_cast<std::size_t>(slot)];
    pattern->ThreadList.push_back(ThreadOfRgb(rgb));
  }
  return pattern;
}

}  // namespace moraveen
