#include <cstdio>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "cli/Report.h"
#include "common/Error.h"
#include "common/FileBytes.h"
#include "design/DesignView.h"
#include "open/OpenDesign.h"
#include "output/ReadEmbFile.h"
#include "output/WriteEmbFile.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"

namespace moraveen::cli {
namespace {

std::string OutputFor(const ConvertOptions& options, const std::string& design) {
  if (options.output) return *options.output;
  const std::filesystem::path source = PathFromUtf8(design);
  const std::filesystem::path folder = options.directory ? *options.directory : source.parent_path();
  return (folder / source.stem()).concat("." + *options.format).string();
}

// An output must destroy neither a design of the batch nor a file an earlier design of the batch
// was written to.
void CheckOutput(const std::string& output, const std::vector<std::string>& designs,
                 const std::vector<std::pair<std::string, std::string>>& written) {
  const std::filesystem::path target = PathFromUtf8(output);
  for (const std::string& design : designs) RefuseToOverwriteInput(target, PathFromUtf8(design));
  for (const auto& [earlierDesign, earlierOutput] : written) {
    std::error_code ec;
    if (std::filesystem::equivalent(target, PathFromUtf8(earlierOutput), ec) && !ec) {
      throw Error("Cannot write the file \"" + output + "\": it was written from " + earlierDesign +
                  " in this run; nothing was written");
    }
  }
}

std::string Millimetres(double units) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", units / 10.0);
  return text;
}

}  // namespace

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<TTargetSettings> settings = ResolveSettings(options.settings, err);
  if (!settings) return 1;
  NullDesignView view;
  DesignSession session(options.library.Resolve(), view, nullptr, {});
  std::vector<std::pair<std::string, std::string>> written;
  int status = 0;
  for (const std::string& design : options.designs) {
    const std::string output = OutputFor(options, design);
    try {
      CheckOutput(output, options.designs, written);
      ConversionSummary summary;
      WriteOutcome outcome = WriteOutcome::NoWriterForExtension;
      if (ReaderForFile(design) != nullptr) {
        outcome = WritePatternFile(output, *ReadEmbFile(design), &summary);
      } else {
        session.OpenDesignFile(design, "");
        outcome = WriteEmbFile(output, *session.CurrentDesignFile(), *session.ColorSymbolList(), *settings,
                               &summary);
      }
      if (outcome == WriteOutcome::NoWriterForExtension) {
        ReportFailure(err, output,
                      "no embroidery format for this extension; nothing was written (supported: " +
                          SupportedExtensionsText() + ")");
        status = 1;
        continue;
      }
      written.emplace_back(design, output);
      out << design << " -> " << output << ": " << summary.stitches << " stitches, " << summary.colors
          << " colours, " << Millimetres(summary.width) << " x " << Millimetres(summary.height) << " mm\n";
    } catch (const std::exception& e) {
      ReportFailure(err, design, e.what());
      status = 1;
    }
  }
  return status;
}

}  // namespace moraveen::cli
