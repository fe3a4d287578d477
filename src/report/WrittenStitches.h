#pragma once

// The stitch data of a written embroidery file, as the report needs it from any format.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/StitchRecord.h"

namespace moraveen {

struct StoredThread {
  std::string thread;
  std::string catalog;
};

// What a file stores besides its records, which a reader hands to a sink one by one.
struct WrittenStitches {
  double unitsPerMm = 10;
  // The thread the file stores for each colour stop, in sewing order; a stop the file stores
  // none for has an empty entry or none.
  std::vector<StoredThread> threads;
};

using StitchReader = WrittenStitches (*)(std::span<const std::uint8_t> bytes, const StitchSink& each);

// The reader of files with this extension, in any case; null when there is none.
StitchReader StitchReaderFor(const std::string& extension);

}  // namespace moraveen
