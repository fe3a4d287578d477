#pragma once

// The embroidery formats the program writes, one row each. Everything that lists formats (the
// writer for a file name, the save dialog, the command line, the help page, the README) reads
// them here, so a new format is a writer and a row.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace moraveen {

class EmbPattern;
class Writer;

// Reads a whole file back into a pattern; messages name the file by `nameForMessages`.
using EmbReader = std::unique_ptr<EmbPattern> (*)(std::span<const std::uint8_t> bytes,
                                                  const std::string& nameForMessages);

struct EmbFormat {
  std::string_view extension;  // with its dot, lower case: ".pes"
  std::string_view filter;     // the save dialog's filter, in Qt syntax
  std::string_view machines;   // the family of machines that sew it
  int hoopWidth = 0;           // the default hoop, in millimetres
  int hoopHeight = 0;
  bool trims = false;  // the stitch data can cut the thread before a jump
  std::shared_ptr<Writer> (*create)() = nullptr;
  EmbReader read = nullptr;
  std::string_view signature;  // what every file of the format starts with; empty when nothing does
};

// In the order the save dialog offers them; the first is the default.
std::span<const EmbFormat> EmbFormats();

}  // namespace moraveen
