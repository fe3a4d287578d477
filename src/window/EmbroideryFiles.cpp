#include "window/EmbroideryFiles.h"

#include <fstream>

#include "common/FileBytes.h"
#include "formats/FormatTable.h"
#include "output/ReadEmbFile.h"
#include "output/WriteEmbFile.h"

namespace moraveen {

bool IsEmbroideryFile(const std::string& fileName) {
  const EmbFormat* format = ReadableFormatOf(fileName);
  if (format == nullptr) return false;
  std::string start(format->signature.size(), '\0');
  std::ifstream in(PathFromUtf8(fileName), std::ios::binary);
  if (!in) return true;
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  return start == format->signature;
}

std::vector<std::string> OpenDialogFilters() {
  std::string patterns;
  for (const EmbFormat& format : EmbFormats()) {
    if (format.read == nullptr) continue;
    std::string upper(format.extension);
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    patterns += (patterns.empty() ? "*" : " *") + std::string(format.extension) + " *" + upper;
  }
  std::vector<std::string> filters{"Design files (*.xkv *.xkvp)", "Embroidery files (" + patterns + ")"};
  for (const EmbFormat& format : EmbFormats()) {
    if (format.read != nullptr) filters.emplace_back(format.filter);
  }
  return filters;
}

std::string NothingWrittenMessage(const std::string& fileName) {
  return "Nothing was written to " + fileName + ".\r\nMoraveen writes files ending in " +
         SupportedExtensionsText(" or ") + ".";
}

}  // namespace moraveen
