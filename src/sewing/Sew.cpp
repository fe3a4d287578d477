/*
 * Sews a request into one SewnDesign, which is then shared as const. The pattern is built first,
 * then reported, then fitted to the hoop. Refit reuses an earlier sewing's pattern and report and
 * only recomputes the fit, which SamePattern decides is enough. LongStitchWarning words the
 * message for stitches past the long-stitch limit.
 */
#include "sewing/Sew.h"

#include <cstdio>
#include <tuple>
#include <utility>

#include "output/WriteEmbFile.h"
#include "stitches/LongStitches.h"

namespace moraveen {

// Only the settings and sewing parts of the options are compared; the rest of the options only
// feeds FitDesign.
bool SewingRequest::SamePattern(const SewingRequest& other) const {
  const auto values = [](const TTargetSettings& s) {
    return std::tuple(s.WidthOfCrosses(), s.HeightOfCrosses(), s.ThreadThik(), s.WriteBackStitches(),
                      s.StitchLikeCross());
  };
  return extension == other.extension && design == other.design && colorList == other.colorList &&
         values(options.settings) == values(other.options.settings) &&
         options.sewing == other.options.sewing && speed.stitchesPerMinute == other.speed.stitchesPerMinute &&
         speed.secondsPerColorChange == other.speed.secondsPerColorChange;
}

std::shared_ptr<const SewnDesign> Sew(const SewingRequest& request,
                                      const std::function<void()>& betweenSteps) {
  auto sewn = std::make_shared<SewnDesign>();
  std::shared_ptr<EmbPattern> pattern =
      BuildPatternFor(request.extension, *request.design, *request.colorList, request.options.settings,
                      request.options.sewing);
  if (betweenSteps) betweenSteps();
  // The report gives the pattern what the writer needs: it is not changed after.
  sewn->report = ReportOfPattern(*pattern, *request.design, request.options.settings, request.extension,
                                 request.speed, request.options.sewing);
  // Moved only after ReportOfPattern has read *pattern; the fit then reads it through sewn.
  sewn->pattern = std::move(pattern);
  if (betweenSteps) betweenSteps();
  sewn->fit =
      FitDesign(request.extension, *request.design, *request.colorList, request.options, sewn->pattern.get());
  return sewn;
}

std::shared_ptr<const SewnDesign> Refit(const SewnDesign& sewn, const SewingRequest& request) {
  auto refitted = std::make_shared<SewnDesign>();
  // The pattern is shared, not rebuilt; only the fit is computed anew.
  refitted->pattern = sewn.pattern;
  refitted->report = sewn.report;
  refitted->fit = FitDesign(request.extension, *request.design, *request.colorList, request.options,
                            refitted->pattern.get());
  return refitted;
}

std::optional<std::string> LongStitchWarning(double longestMm) {
  // Because this is a negated greater-than, a NaN length gives no warning, and neither does a
  // length equal to the limit.
  if (!(longestMm > kLongestStitch / 10.0)) return std::nullopt;
  char text[320];
  std::snprintf(
      text, sizeof text,
      "Stitches up to %.1f mm long: a machine sews stitches up to about %.0f mm well, longer ones snag "
      "and loosen. Choose a smaller cross size, or a stitch style, which cuts them into pieces.",
      longestMm, kLongestStitch / 10.0);
  return text;
}

}  // namespace moraveen
