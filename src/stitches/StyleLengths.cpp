#include "stitches/StyleLengths.h"

#include <charconv>
#include <iterator>

#include "common/Error.h"
#include "stitches/Interfaces.h"
#include "stitches/StitchGraph.h"

namespace moraveen {

std::optional<std::string> StyleLengthProblem(const SewingOptions& sewing, const TTargetSettings& settings) {
  if (sewing.style == StitchStyle::AsSet) return std::nullopt;
  const double shortest = ShortestStyleStitchMm(sewing.style, CellMetrics::From(settings));
  if (shortest >= kShortestStitchMm) return std::nullopt;
  // to_chars: the same decimal point whatever the locale.
  char length[32];
  // Fixed notation with two decimals, so a shortest stitch of 0.987 mm reads "0.99".
  const auto written =
      std::to_chars(std::begin(length), std::end(length), shortest, std::chars_format::fixed, 2);
  // to_chars writes no terminator, so the text runs from the buffer's start to written.ptr.
  return "The " + std::string(NameOf(sewing.style)) + " style sews stitches of " +
         std::string(length, written.ptr) +
         " mm at this cross size, and machine thread breaks in stitches under 1 mm: choose a larger cross "
         "or another style";
}

void CheckStyleLengths(const SewingOptions& sewing, const TTargetSettings& settings) {
  // With no problem this returns without doing anything.
  if (const std::optional<std::string> problem = StyleLengthProblem(sewing, settings)) throw Error(*problem);
}

}  // namespace moraveen
