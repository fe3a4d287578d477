#pragma once

// Everything a conversion is made with, as one value: the five settings (Config.cfg keeps exactly
// those keys), the sewing options and the hoop options (kept in Options.json beside it).

#include <optional>

#include "hoops/Hoop.h"
#include "settings/uTargetCore.h"
#include "stitches/SewingOptions.h"

namespace moraveen {

struct HoopOptions {
  std::optional<Hoop> hoop;  // none: the default hoop of the output's format
  bool rotate = false;       // turn a design that fits only turned
  bool split = false;        // write parts that each fit, not the whole design
  bool marks = true;         // alignment marks on the parts of a split
  friend bool operator==(const HoopOptions&, const HoopOptions&) = default;
};

struct ConversionOptions {
  TTargetSettings settings = DefaultTargetSettings();
  SewingOptions sewing;
  HoopOptions hoop;
};

}  // namespace moraveen
