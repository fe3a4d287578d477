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

nlohmann::ordered_json ReportJson(const SewingReport& report) {
  auto stops = nlohmann::ordered_json::array();
  for (const SewingStop& stop : report.stops) {
    stops.push_back({{"order", stop.order},
                     {"color", EmbThread::GetHexColor(stop.designColor)},
                     {"thread", stop.thread},
                     {"catalog", stop.catalog},
                     {"stitches", stop.stitches},
                     {"lengthM", stop.lengthM}});
  }
  return {{"stitches", report.stitches}, {"jumps", report.jumps},     {"colorChanges", report.colorChanges},
          {"trims", report.trims},       {"widthMm", report.widthMm}, {"heightMm", report.heightMm},
          {"minutes", report.minutes},   {"stops", std::move(stops)}};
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
    if (ReaderForFile(options.design) != nullptr) {
      report = MakeFileSewingReport(options.design, speed);
    } else {
      session.OpenDesignFile(options.design, "");
      report = MakeSewingReport(*session.CurrentDesignFile(), *session.ColorSymbolList(), *settings,
                                "." + options.format, speed, options.sewing);
    }
  } catch (const std::exception& e) {
    ReportFailure(err, options.design, e.what());
    return 1;
  }
  if (options.json) {
    out << ReportJson(report).dump(2) << '\n';
  } else {
    out << ReportText(report);
  }
  return 0;
}

}  // namespace moraveen::cli
