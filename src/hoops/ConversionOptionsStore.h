#pragma once

// The one record of the options a user converts with: the settings store's five settings
// (Config.cfg, written at shutdown) and the sewing and hoop options of Options.json (written at
// every change). The window's pages edit the value here; none keeps a copy of its own.

#include <functional>

#include "hoops/ConversionOptions.h"
#include "settings/OptionsFile.h"
#include "settings/uTargetCore.h"

namespace moraveen {

class ConversionOptionsStore {
 public:
  // Both outlive the store; the sewing and hoop options are read from `file` here.
  ConversionOptionsStore(TSettingsStore& settings, TOptionsFile& file);

  // The settings are the defaults while the settings store has none (before it started, after
  // it was released).
  ConversionOptions Value() const;

  // Applies `change`. Settings reach the settings store (when it has settings); a change of the
  // sewing or hoop options is written to Options.json at once, and an Error names the file when
  // that fails (the value keeps the change).
  void Edit(const std::function<void(ConversionOptions&)>& change);

 private:
  TSettingsStore& settings_;
  TOptionsFile& file_;
  SewingOptions sewing_;
  HoopOptions hoop_;
};

}  // namespace moraveen
