/*
 * Runs the layOut of every format whose extension matches, ignoring case, over one RegionLayout of
 * the bytes and returns what it gathered.
 */
#include "output/FileLayout.h"

#include "common/AsciiText.h"
#include "formats/FormatTable.h"

namespace moraveen {

std::vector<FileRegion> FileLayoutOf(std::string_view extension, std::span<const std::uint8_t> bytes) {
  RegionLayout layout(bytes);
  for (const EmbFormat& format : EmbFormats()) {
    if (format.layOut != nullptr && EqualsIgnoringCase(format.extension, extension)) format.layOut(layout);
  }
  return layout.Take();
}

}  // namespace moraveen
