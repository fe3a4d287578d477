#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/Commands.h"
#include "cli/Report.h"
#include "input/OpenInput.h"
#include "open/OpenDesign.h"
#include "report/SewingReport.h"
#include "sewing/Sew.h"
#include "stitches/EmbThread.h"

namespace moraveen::cli {
namespace {

template <typename Value>
nlohmann::ordered_json OrNull(const std::optional<Value>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

// The measured figures of a stop or of the whole report, beside its other keys.
void AddFigures(nlohmann::ordered_json& object, const StitchFigures* figures, const ChartStitches* chart) {
  if (figures) {
    const StitchKinds& kinds = figures->kinds;
    object["stitchKinds"] = {{"legs", kinds.legs}, {"travel", kinds.travel}, {"edge", kinds.edge},
                             {"back", kinds.back}, {"lock", kinds.lock},     {"knot", kinds.knot}};
    object["passesPerLeg"] = figures->passesMin ? nlohmann::ordered_json{{"min", *figures->passesMin},
                                                                         {"max", *figures->passesMax}}
                                                : nlohmann::ordered_json();
    object["topLegShare"] = OrNull(figures->topLegShare);
    object["shortestStitchMm"] = OrNull(figures->shortestStitchMm);
    object["longestStitchMm"] = OrNull(figures->longestStitchMm);
    object["stitchesUnder1mm"] = figures->stitchesUnder1mm;
  }
  if (chart) {
    object["chartStitches"] = {{"full", chart->full},
                               {"quarter", chart->quarter},
                               {"knot", chart->knot},
                               {"rhode", chart->rhode},
                               {"back", chart->back}};
    object["partialOnly"] = chart->PartialOnly();
  }
}

// Chart names are decoded from 8-bit files; anything that is still not UTF-8 is replaced.
std::string Dumped(const nlohmann::ordered_json& json) {
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::ordered_json StopJson(const SewingStop& stop) {
  nlohmann::ordered_json entry{{"order", stop.order}, {"color", EmbThread::GetHexColor(stop.designColor)}};
  // Only a design has a chart that names its colours.
  if (!stop.ChartName().empty()) entry["chartName"] = stop.ChartName();
  entry["thread"] = stop.Thread();
  entry["catalog"] = stop.Catalog();
  entry["stitches"] = stop.stitches;
  entry["lengthM"] = stop.lengthM;
  AddFigures(entry, stop.figures.get(), stop.chart.get());
  return entry;
}

// The report as one JSON object, its stops last. They are written one by one, as a whole document
// would indent them: a file of a million colour changes never becomes a million objects at once.
void WriteReportJson(const SewingReport& report, std::ostream& out) {
  nlohmann::ordered_json json{
      {"stitches", report.stitches}, {"jumps", report.jumps},     {"colorChanges", report.colorChanges},
      {"trims", report.trims},       {"widthMm", report.widthMm}, {"heightMm", report.heightMm},
      {"minutes", report.minutes}};
  AddFigures(json, report.figures ? &*report.figures : nullptr, report.chart ? &*report.chart : nullptr);
  const std::string head = Dumped(json);
  out << std::string_view(head).substr(0, head.size() - 2) << ",\n  \"stops\": [";
  if (report.stops.empty()) {
    out << "]\n}\n";
    return;
  }
  for (std::size_t k = 0; k < report.stops.size(); ++k) {
    std::string entry = Dumped(StopJson(report.stops[k]));
    out << (k == 0 ? "\n    " : ",\n    ");
    for (const char c : entry) {
      out << c;
      if (c == '\n') out << "    ";
    }
  }
  out << "\n  ]\n}\n";
}

}  // namespace

int RunReport(const ReportOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<TTargetSettings> settings = ResolveSettings(options.settings, err);
  if (!settings) return 1;
  DesignSession session(options.library.Resolve(), nullptr, {});
  SewingReport report;
  try {
    const SewingSpeed speed{options.stitchesPerMinute, options.secondsPerColorChange};
    // A written file is reported as it stands, whatever format is asked for.
    const InputDocument input = OpenInput(options.design, session);
    if (input.embroidery) {
      report = ReportOfEmbroideryFile(*input.embroidery, speed);
    } else {
      ReportWarnings(err, session.Warnings());
      const SewingRequest request{"." + options.format,
                                  session.SharedDesignFile(),
                                  session.SharedColorSymbolList(),
                                  {*settings, options.sewing, {}},
                                  speed};
      report = Sew(request)->report;
    }
  } catch (const std::exception& e) {
    ReportFailure(err, options.design, e.what());
    return 1;
  }
  if (options.json) {
    WriteReportJson(report, out);
  } else {
    WriteReportText(report, out);
  }
  return 0;
}

}  // namespace moraveen::cli
