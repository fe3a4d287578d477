#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace moraveen {

// The picture as a PNG file in memory, ready for SaveFileAtomically. Throws Error when it cannot
// be encoded.
std::vector<std::uint8_t> EncodePng(const QImage& picture);

}  // namespace moraveen
