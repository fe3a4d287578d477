#pragma once

#include "formats/FormatTable.h"

namespace moraveen {

// The XXX row of the format table.
EmbFormat XxxFormat();

}  // namespace moraveen
