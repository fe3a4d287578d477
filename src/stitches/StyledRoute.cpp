#include "stitches/StyledRoute.h"

#include <string>

#include "common/Error.h"
#include "stitches/FullLegRoute.h"
#include "stitches/HalfLegRoute.h"

namespace moraveen {
namespace {

void CheckPasses(StitchStyle style, int passes) {
  if (style == StitchStyle::AsSet)
    throw Error("The as-set style is sewn cell by cell, not along a route of the stitch graph");
  const bool halfLegs = UsesHalfLegs(style);
  const bool sound = halfLegs ? passes == 2 || passes == 4 : passes == 1 || passes == 2;
  if (sound) return;
  throw Error("The " + std::string(NameOf(style)) + " style sews every " + (halfLegs ? "half-leg" : "leg") +
              (halfLegs ? " 2 or 4 times" : " 1 or 2 times") + ", not " + std::to_string(passes));
}

}  // namespace

TPoint SewStyledColour(EmbPattern& pattern, const StyledColour& colour, const SewingOptions& sewing,
                       std::optional<TPoint> needle) {
  CheckPasses(sewing.style, sewing.passes);
  NeedlePath path(pattern, needle);
  if (UsesHalfLegs(sewing.style)) {
    SewHalfLegColour(path, colour, sewing.style, sewing.passes, sewing.topLeg);
  } else {
    SewFullLegColour(path, colour, sewing.style, sewing.passes, sewing.topLeg);
  }
  return path.Needle();
}

}  // namespace moraveen
