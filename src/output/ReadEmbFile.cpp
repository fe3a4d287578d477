#include "output/ReadEmbFile.h"

#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "output/WriteEmbFile.h"
#include "stitches/Interfaces.h"

namespace moraveen {

const EmbFormat* ReadableFormatOf(const std::string& fileName) {
  const std::string extension = LowerExtensionOf(fileName);
  for (const EmbFormat& format : EmbFormats()) {
    if (extension == format.extension && format.read != nullptr) return &format;
  }
  return nullptr;
}

EmbReader ReaderForFile(const std::string& fileName) {
  const EmbFormat* format = ReadableFormatOf(fileName);
  return format != nullptr ? format->read : nullptr;
}

std::unique_ptr<EmbPattern> ReadEmbFile(const std::string& fileName, std::vector<std::uint8_t>& bytes) {
  const EmbReader reader = ReaderForFile(fileName);
  if (reader == nullptr) {
    throw Error(fileName + ": no embroidery format reads this extension (it reads " +
                SupportedExtensionsText() + ")");
  }
  bytes = ReadFileBytes(PathFromUtf8(fileName), MaxEmbFileBytes, "embroidery file");
  return reader(bytes, fileName);
}

std::unique_ptr<EmbPattern> ReadEmbFile(const std::string& fileName) {
  std::vector<std::uint8_t> bytes;
  return ReadEmbFile(fileName, bytes);
}

}  // namespace moraveen
