#pragma once

// Reading back a PCS file: its 16 colour slots and its records.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/StitchRecord.h"

namespace moraveen {

struct PcsFileData {
  std::vector<std::uint32_t> slotColors;  // the 16 colour slots as 0xRRGGBB
  // The colour number each colour change announces, in order (the first colour has none).
  std::vector<std::int32_t> colorNumbers;
  // Positions in sixths of a millimetre, y upwards from the hoop's bottom edge; a colour change
  // keeps the position of the record before it. The file has no end record.
  std::vector<StitchRecord> records;
  std::string name;  // without the spaces that pad it
};

// Messages start with `name`.
PcsFileData DecodePcsFile(std::span<const std::uint8_t> bytes, std::string_view name = "PCS");

// DecodePcsFile with a thread per colour stop: a stop takes the slot its colour change announces,
// the first stop the first slot.
WrittenStitches ReadPcsStitches(std::span<const std::uint8_t> bytes, const StitchSink& each);

}  // namespace moraveen
