#pragma once

// Reads XXX files back into a stitch pattern.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace moraveen {

class EmbPattern;

// The moves as absolute points in tenths of a millimetre, y down, from the origin the writer
// measures them from, with an END where the stitch data stops; one thread per colour of the table.
// The file holds no name. Throws Error "<name>: <field>: <problem> (offset 0x<at>)" for anything
// the layout does not allow.
std::unique_ptr<EmbPattern> ReadXxxData(std::span<const std::uint8_t> bytes,
                                        const std::string& nameForMessages);

}  // namespace moraveen
