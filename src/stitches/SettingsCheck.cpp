#include "stitches/SettingsCheck.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>

#include "common/Error.h"
#include "stitches/Interfaces.h"

namespace moraveen {

namespace {

std::string MillimetreText(float value) {
  char text[32];
  const auto result = std::to_chars(std::begin(text), std::end(text), value);
  return std::string(text, result.ptr) + " mm";
}

// A cell size outside 0..100 mm gives stitches no machine can sew; one of 0 mm puts every cell on
// one spot.
std::optional<std::string> SizeProblem(const std::string& name, float value) {
  if (std::isnan(value)) return name + " is not a number";
  if (!(value >= 0.0f && value <= 100.0f)) {
    return name + " " + MillimetreText(value) + " is out of range: it must be from 0 to 100 mm";
  }
  if (value == 0.0f) {
    return name + " " + MillimetreText(value) + " is too small: it must be more than 0 mm";
  }
  return std::nullopt;
}

// A thread under 0.1 mm would make a rectangle fill with no end.
std::optional<std::string> ThreadProblem(float thread) {
  const std::string name = "Machine thread thickness";
  if (std::isnan(thread)) return name + " is not a number";
  if (thread < 0.1f) return name + " " + MillimetreText(thread) + " is too small: it must be at least 0.1 mm";
  if (thread > 100.0f)
    return name + " " + MillimetreText(thread) + " is too large: it must be at most 100 mm";
  return std::nullopt;
}

}  // namespace

std::vector<SettingsProblem> SettingsProblems(const TTargetSettings& settings) {
  std::vector<SettingsProblem> problems;
  const auto add = [&problems](SettingsField field, std::optional<std::string> message) {
    if (message) problems.push_back({field, std::move(*message)});
    return message.has_value();
  };
  add(SettingsField::CrossWidth, SizeProblem("Cross width", settings.WidthOfCrosses()));
  const bool badHeight =
      add(SettingsField::CrossHeight, SizeProblem("Cross height", settings.HeightOfCrosses()));
  const bool badThread = add(SettingsField::ThreadThickness, ThreadProblem(settings.ThreadThik()));
  // A fill without passes would stitch nothing yet still claim a thread per colour, so every later
  // colour block would sew with the wrong thread.
  if (!badHeight && !badThread && !settings.StitchLikeCross() && CellMetrics::From(settings).N < 1) {
    problems.push_back({SettingsField::CrossHeight, "Cross height " +
                                                        MillimetreText(settings.HeightOfCrosses()) +
                                                        " is less than the machine thread thickness " +
                                                        MillimetreText(settings.ThreadThik()) +
                                                        ": a rectangle fill would have no passes"});
  }
  return problems;
}

void CheckConversionSettings(const TTargetSettings& settings) {
  const std::vector<SettingsProblem> problems = SettingsProblems(settings);
  if (!problems.empty()) throw Error(problems.front().message);
}

}  // namespace moraveen
