#include "report/SewingReport.h"

#include <cmath>
#include <functional>
#include <map>

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "design/ChartColors.h"
#include "formats/EmbWriter.h"
#include "output/ReadEmbFile.h"
#include "output/WriteEmbFile.h"
#include "report/WrittenStitches.h"
#include "stitches/BuildEmbPattern.h"
#include "stitches/Interfaces.h"
#include "stitches/NeedleExtent.h"

namespace moraveen {

const std::string& SewingStop::ChartName() const {
  static const std::string none;
  return names ? names->chartName : none;
}

const std::string& SewingStop::Thread() const {
  static const std::string none;
  return names ? names->thread : none;
}

const std::string& SewingStop::Catalog() const {
  static const std::string none;
  return names ? names->catalog : none;
}

namespace {

constexpr double UnitsPerMm = 10;  // the pattern's tenths of a millimetre

// Counts, stops and thread lengths from the records as the file holds them, one at a time. The
// first record's move brings the needle to where the design starts, so it adds no thread.
class RecordCounter {
 public:
  explicit RecordCounter(SewingReport& report) : report_(report) { report_.stops.emplace_back(); }

  void operator()(const StitchRecord& record) {
    SewingStop& stop = report_.stops.back();
    switch (record.command) {
      case StitchCommand::Stitch:
        ++report_.stitches;
        ++stop.stitches;
        if (!first_) {
          const auto dx = static_cast<double>(record.x - x_);
          const auto dy = static_cast<double>(record.y - y_);
          // sqrt, not hypot: millions of stitches, none near overflow.
          stop.lengthM += std::sqrt(dx * dx + dy * dy);
        }
        break;
      case StitchCommand::Jump:
        if (!inJump_) ++report_.jumps;
        break;
      case StitchCommand::ColorChange:
        ++report_.colorChanges;
        report_.stops.emplace_back();
        break;
      case StitchCommand::Trim:
        ++report_.trims;
        break;
      case StitchCommand::End:
        break;
    }
    inJump_ = record.command == StitchCommand::Jump;
    first_ = false;
    x_ = record.x;
    y_ = record.y;
  }

  // The lengths so far are in the file's units.
  void Finish(double unitsPerMm) {
    // A file with nothing to sew has no colour stop.
    if (report_.stitches == 0 && report_.colorChanges == 0) report_.stops.clear();
    const double metresPerUnit = 1.0 / (unitsPerMm * 1000);
    for (SewingStop& stop : report_.stops) stop.lengthM *= metresPerUnit;
  }

 private:
  SewingReport& report_;
  bool inJump_ = false;
  bool first_ = true;
  std::int64_t x_ = 0;
  std::int64_t y_ = 0;
};

// The names of a report's stops, each held once however many stops share it.
class SharedNames {
 public:
  std::shared_ptr<const StopThread> Of(const StopThread& names) {
    std::shared_ptr<const StopThread>& shared = known_[names];
    if (!shared) shared = std::make_shared<const StopThread>(names);
    return shared;
  }

 private:
  std::map<StopThread, std::shared_ptr<const StopThread>> known_;
};

void NameStops(const WrittenStitches& written, const EmbPattern& pattern, SewingReport& report) {
  SharedNames names;
  for (std::size_t k = 0; k < report.stops.size(); ++k) {
    SewingStop& stop = report.stops[k];
    stop.order = static_cast<std::int32_t>(k + 1);
    if (k < pattern.ThreadList.size()) stop.designColor = pattern.ThreadList[k]->color;
    if (k < written.threads.size())
      stop.names = names.Of({{}, written.threads[k].thread, written.threads[k].catalog});
  }
}

// Counts from the file's records; size and design colours from the pattern it holds.
SewingReport ReportOfBytes(std::span<const std::uint8_t> bytes, StitchReader reader,
                           const EmbPattern& pattern, const std::string& extension, SewingSpeed speed) {
  SewingReport report;
  report.extension = extension;
  report.speed = speed;
  RecordCounter counter(report);
  const WrittenStitches stitches = reader(bytes, std::ref(counter));
  counter.Finish(stitches.unitsPerMm);
  NameStops(stitches, pattern, report);
  if (const NeedleExtent extent = NeedleExtentOf(pattern); !extent.empty) {
    report.widthMm = extent.Width() / UnitsPerMm;
    report.heightMm = extent.Height() / UnitsPerMm;
  }
  report.minutes = static_cast<double>(report.stitches) / speed.stitchesPerMinute +
                   static_cast<double>(report.colorChanges) * speed.secondsPerColorChange / 60.0;
  return report;
}

[[noreturn]] void NoReportFor(const std::string& extension) {
  std::string known;
  for (const std::string& each : ReportExtensions()) known += (known.empty() ? "" : ", ") + each;
  throw Error("no sewing report for \"" + extension + "\" files (it reads " + known + ")");
}

struct Written {
  std::shared_ptr<Writer> writer;
  StitchReader reader;
};

// How a report of `extension` writes and reads: a PES file carries the PEC section byte for byte,
// and its counts are read from there, so writing the PEC file alone gives the same records and
// threads for much less work. Error for a format the report cannot read.
Written WrittenFormat(const std::string& extension) {
  const std::string written = extension == ".pes" ? ".pec" : extension;
  const StitchReader reader = StitchReaderFor(written);
  const std::shared_ptr<Writer> writer = reader != nullptr ? CreateWriterForFile(written) : nullptr;
  if (writer == nullptr) NoReportFor(extension);
  return {writer, reader};
}

// A stitcher matches threads by the chart's names, not by screen colours.
void NameChartColors(const xkvFile& design, SewingReport& report) {
  const ColorTable colors = DesignColorTable(design);
  SharedNames names;
  for (SewingStop& stop : report.stops) {
    StopThread named = stop.names ? *stop.names : StopThread{};
    named.chartName = ChartColorName(colors, stop.designColor);
    stop.names = names.Of(named);
  }
}

// The stops are the pattern's colour blocks, in the same order.
void AddFigures(PatternFigures figures, SewingReport& report) {
  for (std::size_t k = 0; k < report.stops.size(); ++k) {
    report.stops[k].figures = std::make_shared<const StitchFigures>(
        k < figures.blocks.size() ? figures.blocks[k] : StitchFigures{});
    report.stops[k].chart =
        std::make_shared<const ChartStitches>(k < figures.chart.size() ? figures.chart[k] : ChartStitches{});
  }
  report.figures = figures.total;
  report.chart = figures.chartTotal;
}

}  // namespace

SewingReport MakeSewingReport(const xkvFile& design, const std::vector<TColorSymbols>& colorList,
                              const TTargetSettings& settings, const std::string& asked, SewingSpeed speed,
                              const SewingOptions& sewing) {
  const std::string extension = AsciiLowered(asked);
  WrittenFormat(extension);  // nothing is built for a format without a report
  EmbPattern pattern;
  BuildEmbPattern(pattern, extension, design, colorList, settings, SewingOptionsFor(extension, sewing));
  return ReportOfPattern(pattern, design, settings, extension, speed, sewing);
}

SewingReport ReportOfPattern(EmbPattern& pattern, const xkvFile& design, const TTargetSettings& settings,
                             const std::string& asked, SewingSpeed speed, const SewingOptions& sewing) {
  const std::string extension = AsciiLowered(asked);
  const auto [writer, reader] = WrittenFormat(extension);
  NormalizeForWriter(pattern, *writer);
  std::vector<std::uint8_t> bytes;
  writer->Write(pattern, bytes);
  SewingReport report = ReportOfBytes(bytes, reader, pattern, extension, speed);
  report.trimsUnsupported = sewing.trimJumpsMm && !FormatHasTrims(extension);
  NameChartColors(design, report);
  AddFigures(MeasureStitches(pattern, design, settings, sewing), report);
  return report;
}

SewingReport ReportOfEmbroideryFile(const EmbroideryFile& file, SewingSpeed speed) {
  const std::string extension(file.format->extension);
  const StitchReader reader = StitchReaderFor(extension);
  if (reader == nullptr) NoReportFor(extension);
  return ReportOfBytes(file.bytes, reader, *file.pattern, extension, speed);
}

}  // namespace moraveen
