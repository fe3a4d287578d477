#pragma once

// The embroidery formats the program writes, one row each. Everything that lists formats (the
// writer for a file name, the save dialog, the command line, the help page, the README, the
// report, the fuzz targets) reads them here, so a new format is a folder under formats/ that
// gives its row (e.g. PesFormat() in formats/pes/) and that row in FormatTable.cpp.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "formats/StitchRecord.h"

namespace moraveen {

class EmbPattern;
class RegionLayout;
class Writer;

// Reads a whole file back into a pattern; messages name the file by `nameForMessages`.
using EmbReader = std::unique_ptr<EmbPattern> (*)(std::span<const std::uint8_t> bytes,
                                                  const std::string& nameForMessages);

struct EmbFormat {
  std::string_view extension;  // with its dot, lower case: ".pes"
  // The save dialog's filter, in Qt syntax: the text users have always seen, spacing included.
  std::string_view filter;
  std::string_view machines;  // the family of machines that sew it
  int hoopWidth = 0;          // the default hoop, in millimetres
  int hoopHeight = 0;
  bool trims = false;  // the stitch data can cut the thread before a jump
  std::shared_ptr<Writer> (*create)() = nullptr;
  EmbReader read = nullptr;
  std::string_view signature;           // what every file of the format starts with; empty when nothing does
  StitchReader readStitches = nullptr;  // the records and stored threads of a written file
  void (*layOut)(RegionLayout& file) = nullptr;  // names the regions of a written file
};

template <typename W>
std::shared_ptr<Writer> CreateWriter() {
  return std::make_shared<W>();
}

// In the order the save dialog offers them; the first is the default.
std::span<const EmbFormat> EmbFormats();

}  // namespace moraveen
