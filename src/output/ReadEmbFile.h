#pragma once

// Telling designs and embroidery files apart, and opening an embroidery file. One rule decides for
// the window and every command: the format the content shows (PES, PEC and DST start with a
// signature of their own), else, for the formats without one that tells them apart (PCS, XXX), the
// extension in any case; anything else is a design.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/FormatTable.h"

namespace moraveen {

class EmbPattern;

// Room for the largest stitch block a PEC section counts, its thumbnails and a PES part.
inline constexpr std::uintmax_t MaxEmbFileBytes = 32 * 1024 * 1024;

// The embroidery format of the file `fileName` (UTF-8) by that rule, reading its first bytes; null
// for a design. A file that cannot be read is judged by its extension: its reader says why.
const EmbFormat* EmbroideryFormatOf(const std::string& fileName);

// The reader of files this program writes under `extension`'s format, in any case; null when
// there is none. For a file given as input, EmbroideryFormatOf decides.
EmbReader ReaderForExtension(const std::string& extension);

// An embroidery file as read: its format, its bytes (the written stitches, for reports and
// comparisons) and the pattern its format's reader made of them.
struct EmbroideryFile {
  std::string fileName;  // as given
  const EmbFormat* format = nullptr;
  std::vector<std::uint8_t> bytes;
  // Writing it in another format prepares it for that writer in place.
  std::shared_ptr<EmbPattern> pattern;
};

// Reads the file (UTF-8 name, at most MaxEmbFileBytes) with the reader of its format; messages
// name it as it is given. An Error for a design or any other file that is no embroidery file.
EmbroideryFile ReadEmbroideryFile(const std::string& fileName);
// The same with its format known already (EmbroideryFormatOf).
EmbroideryFile ReadEmbroideryFile(const std::string& fileName, const EmbFormat& format);

// The same, the pattern only.
std::unique_ptr<EmbPattern> ReadEmbFile(const std::string& fileName);

}  // namespace moraveen
