#pragma once

// Reads DST files back into a stitch pattern, for checking what was written and for opening
// embroidery files.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "formats/StitchRecord.h"

namespace moraveen {

class EmbPattern;

// A file of the most records the header can count, with room for trailing bytes.
inline constexpr std::uintmax_t MaxDstFileBytes = 32 * 1024 * 1024;

// The records as absolute points in tenths of a millimetre, x right and y down, from the file's
// origin at (0, 0): STITCH and JUMP where a record moves the needle to, COLOR_CHANGE where the
// machine stops, and an END. The pattern has no threads; its name is the header's label. Throws
// Error "<name>: <field>: <problem> (offset 0x<at>)" for a file shorter than the header, a record
// cut off by the end, more records than the header can count, or no end record.
std::unique_ptr<EmbPattern> ReadDstData(std::span<const std::uint8_t> bytes,
                                        const std::string& nameForMessages);

// The file at `path` (at most MaxDstFileBytes); messages name it by its file name.
std::unique_ptr<EmbPattern> ReadDstFile(const std::filesystem::path& path);

// ReadDstData as records. DST stores no threads: the stops follow the design's colour order.
WrittenStitches ReadDstStitches(std::span<const std::uint8_t> bytes, const StitchSink& each);

}  // namespace moraveen
