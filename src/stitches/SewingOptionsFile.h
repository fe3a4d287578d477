#pragma once

// The sewing options in the options file, under the keys the window has always used. An option at
// its default leaves no key, so the file of a user who never changed one stays as it was.

#include "settings/OptionsFile.h"
#include "stitches/SewingOptions.h"

namespace moraveen {

// A key that is missing, of the wrong type or out of range reads as the default.
SewingOptions LoadSewingOptions(const TOptionsFile& options);
void StoreSewingOptions(TOptionsFile& options, const SewingOptions& sewing);

}  // namespace moraveen
