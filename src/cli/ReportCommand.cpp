#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/Commands.h"
#include "cli/Report.h"
#include "design/DesignView.h"
#include "open/OpenDesign.h"
#include "output/ReadEmbFile.h"
#include "report/SewingReport.h"
#include "stitches/EmbThread.h"

namespace moraveen::cli {
namespace {

template <typename Value>
nlohmann::ordered_json OrNull(const std::optional<Value>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

// The measured figures of a stop or of the whole report, beside its other keys.
void AddFigures(nlohmann::ordered_json& object, const std::optional<StitchFigures>& figures,
                const std::optional<ChartStitches>& chart) {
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

nlohmann::ordered_json ReportJson(const SewingReport& report) {
  auto stops = nlohmann::ordered_json::array();
  for (const SewingStop& stop : report.stops) {
    nlohmann::ordered_json entry{{"order", stop.order}, {"color", EmbThread::GetHexColor(stop.designColor)}};
    // Only a design has a chart that names its colours.
    if (!stop.chartName.empty()) entry["chartName"] = stop.chartName;
    entry["thread"] = stop.thread;
    entry["catalog"] = stop.catalog;
    entry["stitches"] = stop.stitches;
    entry["lengthM"] = stop.lengthM;
    AddFigures(entry, stop.figures, stop.chart);
    stops.push_back(std::move(entry));
  }
  nlohmann::ordered_json json{
      {"stitches", report.stitches}, {"jumps", report.jumps},     {"colorChanges", report.colorChanges},
      {"trims", report.trims},       {"widthMm", report.widthMm}, {"heightMm", report.heightMm},
      {"minutes", report.minutes}};
  AddFigures(json, report.figures, report.chart);
  json["stops"] = std::move(stops);
  return json;
}

}  // namespace

int RunReport(const ReportOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<TTargetSettings> settings = ResolveSettings(options.settings, err);
  if (!settings) return 1;
  NullDesignView view;
  DesignSession session(options.library.Resolve(), view, nullptr, {});
  SewingReport report;
  try {
    const SewingSpeed speed{options.stitchesPerMinute, options.secondsPerColorChange};
    // A written file is reported as it stands, whatever format is asked for.
    if (EmbroideryFormatOf(options.design) != nullptr) {
      report = MakeFileSewingReport(options.design, speed);
    } else {
      session.OpenDesignFile(options.design, "");
      ReportWarnings(err, session.Warnings());
      report = MakeSewingReport(*session.CurrentDesignFile(), *session.ColorSymbolList(), *settings,
                                "." + options.format, speed, options.sewing);
    }
  } catch (const std::exception& e) {
    ReportFailure(err, options.design, e.what());
    return 1;
  }
  if (options.json) {
    // Chart names are decoded from 8-bit files; anything that is still not UTF-8 is replaced.
    out << ReportJson(report).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  } else {
    out << ReportText(report);
  }
  return 0;
}

}  // namespace moraveen::cli
