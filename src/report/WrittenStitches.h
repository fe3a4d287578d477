#pragma once

// The stitch data of a written embroidery file, as the report needs it from any format: each
// format's row of the format table gives its reader.

#include <string>

#include "formats/StitchRecord.h"

namespace moraveen {

// The reader of files with this extension, in any case; null when there is none.
StitchReader StitchReaderFor(const std::string& extension);

}  // namespace moraveen
