#pragma once

// The parts of a written embroidery file, by name and byte range, so that a difference between two
// files can be said in the format's own words ("DST header ST: the record count", "thumbnail 2",
// "PES part") instead of as a bare offset.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/RegionLayout.h"

namespace moraveen {

// The regions of `bytes` as a file of the format of `extension` (".pes", ..., in any case), in file
// order and covering every byte. Never throws: where the bytes stop making sense (a length that runs past the
// end, an end record that never comes), the rest is one region "the rest of the file".
std::vector<FileRegion> FileLayoutOf(std::string_view extension, std::span<const std::uint8_t> bytes);

}  // namespace moraveen
