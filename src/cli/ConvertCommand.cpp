#include "cli/Commands.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "UWriteClasses/WriteEmbFile.h"
#include "app/uTargetCore.h"
#include "cli/Report.h"
#include "design/DesignView.h"
#include "design/FileBytes.h"
#include "design/OpenDesign.h"

namespace moraveen::cli {
namespace {

// The window's stored settings (never written from here), or the defaults, then the options.
TTargetSettings ResolveSettings(const SettingOverrides& overrides) {
  const std::filesystem::path file =
      overrides.settingsFile ? *overrides.settingsFile : DefaultAppDataFolder() / "Moraveen" / "Config.cfg";
  TTargetSettings settings = ReadSettingsFile(file).value_or(DefaultTargetSettings());
  if (overrides.crossWidth) settings.SetWidthOfCrosses(*overrides.crossWidth);
  if (overrides.crossHeight) settings.SetHeightOfCrosses(*overrides.crossHeight);
  if (overrides.thread) settings.SetThreadThik(*overrides.thread);
  if (overrides.stitchLikeCross) settings.SetStitchLikeCross(*overrides.stitchLikeCross);
  if (overrides.backStitches) settings.SetWriteBackStitches(*overrides.backStitches);
  return settings;
}

std::string OutputFor(const ConvertOptions& options, const std::string& design) {
  if (options.output) return *options.output;
  const std::filesystem::path source = PathFromUtf8(design);
  const std::filesystem::path folder = options.directory ? *options.directory : source.parent_path();
  return (folder / source.stem()).concat("." + *options.format).string();
}

std::string Millimetres(double units) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", units / 10.0);
  return text;
}

}  // namespace

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
  const TTargetSettings settings = ResolveSettings(options.settings);
  NullDesignView view;
  DesignSession session(options.library.Resolve(), view, nullptr, {});
  int status = 0;
  for (const std::string& design : options.designs) {
    const std::string output = OutputFor(options, design);
    try {
      session.OpenDesignFile(design, "");
      ConversionSummary summary;
      const WriteOutcome outcome =
          WriteEmbFile(output, *session.CurrentDesignFile(), *session.ColorSymbolList(), settings, &summary);
      if (outcome == WriteOutcome::NoWriterForExtension) {
        ReportFailure(err, output, "no embroidery format for this extension; nothing was written (supported: " +
                                       SupportedExtensionsText() + ")");
        status = 1;
        continue;
      }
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
