#pragma once

#include "formats/FormatTable.h"

namespace moraveen {

// The DST row of the format table.
EmbFormat DstFormat();

}  // namespace moraveen
