#pragma once

// Reads PCS files back into a stitch pattern.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace moraveen {

class EmbPattern;

// The records as points in tenths of a millimetre, y down from the hoop's top edge, each the
// sixth of a millimetre it was rounded to. The point record the writer puts after a colour change,
// where the needle already is, is the change's own point (left out at 0, 0); a last point that repeats the
// one before it (or stands alone) is the end, and a file without one gets an END there. Each colour stop
// takes the slot its change announces (the first stop the first slot), as long as there is one. The name is
// the file's name field. Throws Error "<name>: <field>: <problem> (offset 0x<at>)" for anything the layout
// does not allow.
std::unique_ptr<EmbPattern> ReadPcsData(std::span<const std::uint8_t> bytes,
                                        const std::string& nameForMessages);

}  // namespace moraveen
