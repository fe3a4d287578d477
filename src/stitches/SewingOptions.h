#pragma once

// The sewing choices beyond the five conversion settings. All off, the conversion writes the
// files it always has, byte for byte.

#include <optional>
#include <string>

#include "stitches/StitchStyle.h"

namespace moraveen {

struct SewingOptions {
  // Sew each colour's connected cells as runs, travelling over its own stitch points, and pick
  // the next run nearby, so that jumps are few and short.
  bool optimizeOrder = false;
  // Short stitches back and forth that lock the thread at the start and the end of every run.
  bool lockStitches = false;
  // A trim before every jump longer than this many millimetres, where the format has trims.
  std::optional<double> trimJumpsMm{};
  // How each cell is sewn; with `AsSet` the other fields below change nothing.
  StitchStyle style = StitchStyle::AsSet;
  // Times every leg (or half-leg) is sewn: 2 or 4 for half-leg styles, 1 or 2 for the others.
  int passes = 2;
  TopLeg topLeg = TopLeg::Slash;
  // Quarter stitches, French knots and rhodes as well as full crosses and back stitches.
  bool allStitches = false;

  friend bool operator==(const SewingOptions&, const SewingOptions&) = default;
};

// Why the passes do not suit the style (half-leg styles sew each region as one closed line, which
// takes an even count), or nullopt. The as-set style has no passes to check.
std::optional<std::string> PassesProblem(const SewingOptions& sewing);

}  // namespace moraveen
