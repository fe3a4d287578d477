#pragma once

// The sewing choices beyond the five conversion settings. All off, the conversion writes the
// files it always has, byte for byte.

#include <optional>

namespace moraveen {

struct SewingOptions {
  // Sew each colour's connected cells as runs, travelling over its own stitch points, and pick
  // the next run nearby, so that jumps are few and short.
  bool optimizeOrder = false;
  // Short stitches back and forth that lock the thread at the start and the end of every run.
  bool lockStitches = false;
  // A trim before every jump longer than this many millimetres, where the format has trims.
  std::optional<double> trimJumpsMm;

  friend bool operator==(const SewingOptions&, const SewingOptions&) = default;
};

}  // namespace moraveen
