#pragma once

#include "formats/FormatTable.h"

namespace moraveen {

// The PEC row of the format table.
EmbFormat PecFormat();

}  // namespace moraveen
