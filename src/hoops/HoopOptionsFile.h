#pragma once

// The window's hoop choices in the options file.

#include "hoops/HoopConversion.h"
#include "settings/OptionsFile.h"

namespace moraveen {

// No stored hoop (or a broken one) means the format's own; rotation off, marks on.
HoopOptions LoadHoopOptions(const TOptionsFile& options);
void StoreHoopOptions(TOptionsFile& options, const HoopOptions& hoop);

}  // namespace moraveen
