#pragma once

#include <string>

#include "formats/FormatTable.h"

namespace moraveen {

// The PEC row of the format table.
EmbFormat PecFormat();

// The regions of the PEC section from its "LA:" label on; `prefix` names the section inside a PES
// file.
void LayOutPecSection(RegionLayout& layout, const std::string& prefix);

}  // namespace moraveen
