#include "report/SewingReport.h"

#include <cmath>

#include "common/Error.h"
#include "formats/EmbWriter.h"
#include "output/WriteEmbFile.h"
#include "report/WrittenStitches.h"
#include "stitches/BuildEmbPattern.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

constexpr double UnitsPerMm = 10;  // the pattern's tenths of a millimetre

// Counts, stops and thread lengths from the records as the file holds them. The first record's
// move brings the needle to where the design starts, so it adds no thread.
void CountRecords(const WrittenStitches& written, SewingReport& report) {
  report.stops.emplace_back();
  bool inJump = false;
  bool first = true;
  std::int64_t x = 0;
  std::int64_t y = 0;
  for (const StitchRecord& record : written.records) {
    SewingStop& stop = report.stops.back();
    switch (record.command) {
      case StitchCommand::Stitch:
        ++report.stitches;
        ++stop.stitches;
        if (!first) {
          const auto dx = static_cast<double>(record.x - x);
          const auto dy = static_cast<double>(record.y - y);
          // sqrt, not hypot: millions of stitches, none near overflow.
          stop.lengthM += std::sqrt(dx * dx + dy * dy);
        }
        break;
      case StitchCommand::Jump:
        if (!inJump) ++report.jumps;
        break;
      case StitchCommand::ColorChange:
        ++report.colorChanges;
        report.stops.emplace_back();
        break;
      case StitchCommand::End:
        break;
    }
    inJump = record.command == StitchCommand::Jump;
    first = false;
    x = record.x;
    y = record.y;
  }
  // A file with nothing to sew has no colour stop.
  if (report.stitches == 0 && report.colorChanges == 0) report.stops.clear();
  const double metresPerUnit = 1.0 / (written.unitsPerMm * 1000);
  for (SewingStop& stop : report.stops) stop.lengthM *= metresPerUnit;
}

void NameStops(const WrittenStitches& written, const EmbPattern& pattern, SewingReport& report) {
  for (std::size_t k = 0; k < report.stops.size(); ++k) {
    SewingStop& stop = report.stops[k];
    stop.order = static_cast<std::int32_t>(k + 1);
    if (k < pattern.ThreadList.size()) stop.designColor = pattern.ThreadList[k]->color;
    if (k < written.threads.size()) {
      stop.thread = written.threads[k].thread;
      stop.catalog = written.threads[k].catalog;
    }
  }
}

}  // namespace

SewingReport MakeSewingReport(const xkvFile& design, const std::vector<TColorSymbols>& colorList,
                              const TTargetSettings& settings, const std::string& extension,
                              SewingSpeed speed) {
  const StitchReader reader = StitchReaderFor(extension);
  const std::shared_ptr<Writer> writer = reader != nullptr ? CreateWriterForFile(extension) : nullptr;
  if (writer == nullptr) {
    std::string known;
    for (const std::string& each : ReportExtensions()) known += (known.empty() ? "" : ", ") + each;
    throw Error("no sewing report for \"" + extension + "\" files (it reads " + known + ")");
  }
  // The pattern is built once: the file's bytes give the counts, the pattern the design colours.
  EmbPattern pattern(settings);
  BuildEmbPattern(pattern, extension, design, colorList, settings);
  NormalizeForWriter(pattern, *writer);
  std::vector<std::uint8_t> bytes;
  writer->Write(pattern, bytes);

  const WrittenStitches written = reader(bytes);
  SewingReport report;
  report.extension = extension;
  report.speed = speed;
  CountRecords(written, report);
  NameStops(written, pattern, report);
  if (pattern.size() > 0) {
    report.widthMm = pattern.stitches.getWidth() / UnitsPerMm;
    report.heightMm = pattern.stitches.getHeight() / UnitsPerMm;
  }
  report.minutes = static_cast<double>(report.stitches) / speed.stitchesPerMinute +
                   static_cast<double>(report.colorChanges) * speed.secondsPerColorChange / 60.0;
  return report;
}

}  // namespace moraveen
