/*
 * Finds the stitch reader for a file extension in the format table, and lists the supported
 * extensions that have a reader.
 */
#include "report/WrittenStitches.h"

#include "common/AsciiText.h"
#include "formats/FormatTable.h"
#include "output/WriteEmbFile.h"
#include "report/SewingReport.h"

namespace moraveen {

// Case is ignored and the first matching row wins; null when no row matches.
StitchReader StitchReaderFor(const std::string& extension) {
  for (const EmbFormat& format : EmbFormats()) {
    if (EqualsIgnoringCase(format.extension, extension)) return format.readStitches;
  }
  return nullptr;
}

const std::vector<std::string>& ReportExtensions() {
  // Built once, on the first call, and shared by later calls.
  static const std::vector<std::string> extensions = [] {
    std::vector<std::string> list;
    for (const std::string& extension : SupportedExtensions()) {
      if (StitchReaderFor(extension) != nullptr) list.push_back(extension);
    }
    return list;
  }();
  return extensions;
}

}  // namespace moraveen
