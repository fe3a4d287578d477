#pragma once

// Machine thread breaks in stitches much under a millimetre: a stitch style whose shortest stitch
// would be shorter than that at the chosen cross size is refused.

#include <optional>
#include <string>

#include "settings/uTargetCore.h"
#include "stitches/SewingOptions.h"

namespace moraveen {

// The shortest stitch a style may sew, in millimetres (lock stitches and knots aside).
constexpr double kShortestStitchMm = 1.0;

// Why the style's stitches are too short at the settings' cross size ("The cross style sews
// stitches of 0.99 mm at this cross size: ..."), or nullopt. The as-set style keeps its shapes.
std::optional<std::string> StyleLengthProblem(const SewingOptions& sewing, const TTargetSettings& settings);

// Throws Error with that problem.
void CheckStyleLengths(const SewingOptions& sewing, const TTargetSettings& settings);

}  // namespace moraveen
