#pragma once

// Opening an embroidery file: the reader is picked by the file's extension, whatever its case.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/FormatTable.h"

namespace moraveen {

class EmbPattern;

// Room for the largest stitch block a PEC section counts, its thumbnails and a PES part.
inline constexpr std::uintmax_t MaxEmbFileBytes = 32 * 1024 * 1024;

// The format that reads files with the extension of `fileName`, compared without regard to case
// (".PES" is read like ".pes"); null for a design and any other file.
const EmbFormat* ReadableFormatOf(const std::string& fileName);

// Its reader; null when there is none.
EmbReader ReaderForFile(const std::string& fileName);

// Reads the file (UTF-8 name, at most MaxEmbFileBytes) with the reader of its extension; messages
// name it as it is given. An Error for an extension without a reader.
std::unique_ptr<EmbPattern> ReadEmbFile(const std::string& fileName);
// The same, keeping the file's bytes in `bytes` (for comparing them).
std::unique_ptr<EmbPattern> ReadEmbFile(const std::string& fileName, std::vector<std::uint8_t>& bytes);

}  // namespace moraveen
