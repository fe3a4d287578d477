#pragma once

// What the readers of embroidery files share: the pattern they fill, the command word of a decoded
// record and the text of fixed-width fields.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "formats/StitchRecord.h"

namespace moraveen {

class EmbPattern;
class EmbThread;

std::int32_t PatternCommand(StitchCommand command);

// Appends a record whose position is already in tenths of a millimetre.
void AddRecord(EmbPattern& pattern, const StitchRecord& record);

// An opaque thread of a colour given as 0xRRGGBB, without a name.
std::shared_ptr<EmbThread> ThreadOfRgb(std::uint32_t rgb);

// The bytes as text without the spaces that pad the field.
std::string PaddedText(std::span<const std::uint8_t> field);

}  // namespace moraveen
