#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "design/DesignStream.h"

namespace moraveen {

class TStitch;
class xkvFile;

// The largest design read: 4096 x 4096 cells (the quarter-stitch grid holds four times as many).
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr std::int64_t kMaxDesignCells = 4096 * 4096;
#else
// The fuzz build checks the same rule against a smaller cap, so that no input spends its time
// filling a grid of empty cells.
inline constexpr std::int64_t kMaxDesignCells = 8 * 8;
#endif

// The largest design file read: the two cell grids of the largest design take 320 MiB; colours,
// back stitches and texts have the rest.
inline constexpr std::uintmax_t kMaxDesignFileBytes = std::uintmax_t{512} << 20;

// Colour numbers in cells are 16-bit, so no cell can name a colour beyond the first 32768; later
// colour entries of a file are skipped.
inline constexpr std::int32_t kMaxDesignColors = 32768;

// What reading a design found worth telling its user although the file opened, one message each
// (naming the file): "rose.xkv ends at byte 1204, inside the grid: the 30 cells after it read as
// colour 0 (Black 310)".
using DesignWarnings = std::vector<std::string>;

// Reads a Velloran design file (*.xkv, *.xkvp; the bytes decide, not the name) into `target`,
// and the title and comment lines of its text block into `document` (Title replaced, lines
// appended). Throws Error when the file cannot be read or breaks the model's limits; one that
// starts with the signature of another kind of file is then said to be that kind ("rose.xkv is not
// a Velloran design: it is a PNG picture"). A file that ends early is read as far as it goes, the
// rest counting as zero; the warnings say where that left grid cells.
DesignWarnings ReadDesignFile(xkvFile& target, TStitch& document, const std::string& fileName);

// The same from bytes in memory; `nameForMessages` starts every message. Nothing of `target` or
// `document` changes when it throws.
DesignWarnings ReadDesignData(xkvFile& target, TStitch& document, std::span<const std::uint8_t> bytes,
                              const std::string& nameForMessages);

}  // namespace moraveen
