/*
 * Builds the settings a command converts with: a --settings file must read strictly, otherwise the
 * stored window settings are read and, when there are none, the defaults are used; a read failure
 * is reported and yields nullopt, which callers end with status 1.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/Report.h"
#include "common/FileBytes.h"

namespace moraveen::cli {

std::optional<TTargetSettings> ResolveSettings(const SettingOverrides& overrides, std::ostream& err) {
  TTargetSettings settings;
  try {
    settings = overrides.settingsFile ? ReadSettingsFileStrictly(PathFromUtf8(*overrides.settingsFile))
                                      : ReadSettingsFile(DefaultAppDataFolder() / "Moraveen" / "Config.cfg")
                                            .value_or(DefaultTargetSettings());
  } catch (const std::exception& e) {
    ReportFailure(err, overrides.settingsFile.value_or("settings"), e.what());
    return std::nullopt;
  }
  // Overrides come after the file, so each one given on the command line replaces that value and
  // the rest stay.
  if (overrides.crossWidth) settings.SetWidthOfCrosses(*overrides.crossWidth);
  if (overrides.crossHeight) settings.SetHeightOfCrosses(*overrides.crossHeight);
  if (overrides.thread) settings.SetThreadThik(*overrides.thread);
  if (overrides.stitchLikeCross) settings.SetStitchLikeCross(*overrides.stitchLikeCross);
  if (overrides.backStitches) settings.SetWriteBackStitches(*overrides.backStitches);
  return settings;
}

}  // namespace moraveen::cli
