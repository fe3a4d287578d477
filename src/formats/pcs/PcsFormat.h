#pragma once

#include "formats/FormatTable.h"

namespace moraveen {

// The PCS row of the format table.
EmbFormat PcsFormat();

}  // namespace moraveen
