#pragma once

// Reading back the PEC section that PEC and PES files carry: the PEC thread of each colour and
// the stitch data, decoded into records.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/StitchRecord.h"

namespace moraveen {

// PEC stitch data from offset `start` to its end byte FF, which must be the last byte of `bytes`.
// Positions are in tenths of a millimetre from the point the data starts at, y downwards. A
// 00 00 that only closes a jump (written before the first stitch that moves both ways after it,
// or before a colour change) gives no record; the end byte gives an End record; a move with the
// trim flag gives a Trim record where it starts. Messages start with `name`.
void DecodePecStitchData(std::span<const std::uint8_t> bytes, std::size_t start, const StitchSink& each,
                         std::string_view name = "PEC");
std::vector<StitchRecord> DecodePecStitchData(std::span<const std::uint8_t> bytes, std::size_t start);

struct PecSectionData {
  std::vector<std::int32_t> colorIndices;  // one index into the 65-thread PEC set per thread
  std::vector<StitchRecord> records;
};

// The PEC section of a whole ".pec" file ("#PEC0001") or ".pes" file ("#PES", the section's offset
// at byte 8; only version 6 has bytes after the section): the records go to `each`, the PEC
// thread index of every thread is returned. Stitch data that runs to the end of its block without
// the end byte ends there, without an End record. At least two thumbnails follow the stitch data; in a
// PEC file and a PES file of version 1 they fill the rest of the bytes.
std::vector<std::int32_t> DecodePecFile(std::span<const std::uint8_t> bytes, const StitchSink& each,
                                        std::string_view name = "PEC");
PecSectionData DecodePecFile(std::span<const std::uint8_t> bytes);

// DecodePecFile with the threads named: the PEC thread each colour was matched to.
WrittenStitches ReadPecStitches(std::span<const std::uint8_t> bytes, const StitchSink& each);

}  // namespace moraveen
