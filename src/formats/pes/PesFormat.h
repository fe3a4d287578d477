#pragma once

#include "formats/FormatTable.h"

namespace moraveen {

// The PES row of the format table.
EmbFormat PesFormat();

}  // namespace moraveen
