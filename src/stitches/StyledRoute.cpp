/*
 * Checks a colour's style and passes, then sews the colour through one NeedlePath with the
 * half-leg or the full-leg route, and returns where the needle stops.
 */
#include "stitches/StyledRoute.h"

#include <string>

#include "common/Error.h"
#include "stitches/FullLegRoute.h"
#include "stitches/HalfLegRoute.h"

namespace moraveen {
namespace {

void CheckPasses(const SewingOptions& sewing) {
  // As-set is refused before the passes check, so it gets its own message.
  if (sewing.style == StitchStyle::AsSet)
    throw Error("The as-set style is sewn cell by cell, not along a route of the stitch graph");
  if (const std::optional<std::string> problem = PassesProblem(sewing)) throw Error(*problem);
}

}  // namespace

TPoint SewStyledColour(EmbPattern& pattern, const CellMetrics& metrics, const StyledColour& colour,
                       const SewingOptions& sewing, std::optional<TPoint> needle) {
  // The checks run before the NeedlePath is built, so a refused request adds nothing to the
  // pattern.
  CheckPasses(sewing);
  NeedlePath path(pattern, metrics, needle);
  if (UsesHalfLegs(sewing.style)) {
    SewHalfLegColour(path, colour, sewing.style, sewing.passes, sewing.topLeg);
  } else {
    SewFullLegColour(path, colour, sewing.style, sewing.passes, sewing.topLeg);
  }
  // Flush runs before Needle is read, so the caller gets the position after it.
  path.Flush();
  return path.Needle();
}

}  // namespace moraveen
