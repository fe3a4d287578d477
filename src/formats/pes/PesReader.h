#pragma once

// Reads PES files back into a stitch pattern.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace moraveen {

class EmbPattern;

// The stitches of the file's PEC section (see ReadPecData). A version 6 file gives the design's
// name, category, author, keywords and comments, and, when it lists one thread per thread of the
// section, those threads (colour, catalogue number, description, brand, chart), else the design's
// colours from the end of the file; otherwise the threads are the PEC threads of the section and
// the name its label. Throws Error "<name>: <field>: <problem>
// (offset 0x<at>)" for a file that is not a PES file or whose PES part or PEC section is malformed.
std::unique_ptr<EmbPattern> ReadPesData(std::span<const std::uint8_t> bytes,
                                        const std::string& nameForMessages);

}  // namespace moraveen
