/*
 * Builds two things from the format table: the open dialog's filter strings, and the message shown
 * when a file's extension has no writer. Because both read the table, a new format changes them
 * without edits here.
 */
#include "window/EmbroideryFiles.h"

#include "formats/FormatTable.h"
#include "output/WriteEmbFile.h"

namespace moraveen {

std::vector<std::string> OpenDialogFilters() {
  std::string patterns;
  for (const EmbFormat& format : EmbFormats()) {
    if (format.read == nullptr) continue;
    std::string upper(format.extension);
    // ASCII-only uppercase, enough for extensions.
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // Each readable format adds both cases, so extension ".abc" gives "*.abc *.ABC", joined to
    // earlier ones by a space.
    patterns += (patterns.empty() ? "*" : " *") + std::string(format.extension) + " *" + upper;
  }
  std::vector<std::string> filters{"Design files (*.xkv *.xkvp)", "Embroidery files (" + patterns + ")"};
  for (const EmbFormat& format : EmbFormats()) {
    // Only formats with a reader get their own filter, after the two combined entries.
    if (format.read != nullptr) filters.emplace_back(format.filter);
  }
  return filters;
}

std::string NothingWrittenMessage(const std::string& fileName) {
  return "Nothing was written to " + fileName + ".\r\nMoraveen writes files ending in " +
         SupportedExtensionsText(" or ") + ".";
}

}  // namespace moraveen
