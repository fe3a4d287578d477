#pragma once

// Reading back an XXX file: its thread colours and its stitch data.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/StitchRecord.h"

namespace moraveen {

struct XxxFileData {
  std::vector<std::uint32_t> threadColors;  // one per thread the header counts, as 0xRRGGBB
  // Positions in tenths of a millimetre, y downwards, from the same origin as the converted
  // pattern (the moves start at the hoop's centre, 1250, 2250). The end marker adds no record.
  std::vector<StitchRecord> records;
};

// Messages start with `name`.
XxxFileData DecodeXxxFile(std::span<const std::uint8_t> bytes, std::string_view name = "XXX");

// DecodeXxxFile with the thread colours as the stored threads.
WrittenStitches ReadXxxStitches(std::span<const std::uint8_t> bytes, const StitchSink& each);

}  // namespace moraveen
