/*
 * Checks a pass count against the style: half-leg styles take 2 or 4, the others 1 or 2, and the
 * as-set style takes any count.
 */
#include "stitches/SewingOptions.h"

#include <string>

namespace moraveen {

std::optional<std::string> PassesProblem(const SewingOptions& sewing) {
  if (sewing.style == StitchStyle::AsSet) return std::nullopt;
  const bool halfLegs = UsesHalfLegs(sewing.style);
  const bool sound =
      halfLegs ? sewing.passes == 2 || sewing.passes == 4 : sewing.passes == 1 || sewing.passes == 2;
  if (sound) return std::nullopt;
  // With 3 passes and a style without half-legs, the message ends "every leg 1 or 2 times, not 3".
  return "The " + std::string(NameOf(sewing.style)) + " style sews every " + (halfLegs ? "half-leg" : "leg") +
         (halfLegs ? " 2 or 4 times" : " 1 or 2 times") + ", not " + std::to_string(sewing.passes);
}

}  // namespace moraveen
