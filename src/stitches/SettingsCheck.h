#pragma once

// Which conversion settings make a sound embroidery: one set of rules for the conversion, the
// settings page and the window's Convert command.

#include <string>
#include <vector>

#include "settings/uTargetCore.h"

namespace moraveen {

enum class SettingsField { CrossWidth, CrossHeight, ThreadThickness };

struct SettingsProblem {
  SettingsField field;
  std::string message;  // e.g. "Machine thread thickness 0 mm is too small: it must be at least 0.1 mm"
};

// At most one problem per field, in the order width, height, thread; a rectangle fill with no
// passes (height below the thread) is the height's problem. Empty when the settings convert.
std::vector<SettingsProblem> SettingsProblems(const TTargetSettings& settings);

// Throws Error with the first problem the conversion finds, before anything is built.
void CheckConversionSettings(const TTargetSettings& settings);

}  // namespace moraveen
