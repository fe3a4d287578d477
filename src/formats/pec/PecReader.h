#pragma once

// Reads PEC files back into a stitch pattern.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace moraveen {

class EmbPattern;

// The PEC section of a PEC file, or of a PES file, as absolute points in tenths of a millimetre
// from the point the stitch data starts at, y down, with their commands and an END. Each thread
// of the header is the PEC thread its index names; the name is the section's label. Throws Error
// "<name>: <field>: <problem> (offset 0x<at>)" for anything the section's layout does not allow.
struct PecSectionPattern {
  std::unique_ptr<EmbPattern> pattern;
  std::vector<std::int32_t> colorIndices;  // the PEC index of each thread
};

// ReadPecData with the PEC indices the header gives, for the PES reader.
PecSectionPattern ReadPecSection(std::span<const std::uint8_t> bytes, const std::string& nameForMessages);

std::unique_ptr<EmbPattern> ReadPecData(std::span<const std::uint8_t> bytes,
                                        const std::string& nameForMessages);

}  // namespace moraveen
