#pragma once

// How a file differs, byte for byte, from the file a conversion gives, said in the format's words:
// which header field, thumbnail, PES part or stitch differs, and what lies beyond the end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moraveen {

// The first `most` differences between `found` and `expected` (both whole files of the format of
// `extension`, e.g. ".pes") as lines for people; empty only when the bytes are the same. A stitch
// data that differs is also decoded on both sides to name the first stitch that differs.
std::vector<std::string> FileDifferences(std::string_view extension, std::span<const std::uint8_t> expected,
                                         std::span<const std::uint8_t> found, std::size_t most);

}  // namespace moraveen
