#include "output/ReadEmbFile.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "output/WriteEmbFile.h"
#include "stitches/Interfaces.h"

namespace moraveen {

namespace {

// Long enough for every signature of the format table.
constexpr std::size_t kSignatureBytes = 8;

std::string FirstBytes(const std::string& fileName) {
  std::string start(kSignatureBytes, '\0');
  std::ifstream in(PathFromUtf8(fileName), std::ios::binary);
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return start;
}

// A signature of three bytes or more tells a format apart from any design; PCS's two bytes only
// confirm its extension.
constexpr std::size_t kTellingSignature = 3;

}  // namespace

EmbReader ReaderForExtension(const std::string& extension) {
  const std::string lower = LowerExtensionOf(extension);
  for (const EmbFormat& format : EmbFormats())
    if (lower == format.extension) return format.read;
  return nullptr;
}

const EmbFormat* EmbroideryFormatOf(const std::string& fileName) {
  const std::string start = FirstBytes(fileName);
  const std::string extension = LowerExtensionOf(fileName);
  const EmbFormat* byExtension = nullptr;
  for (const EmbFormat& format : EmbFormats()) {
    if (format.read == nullptr) continue;
    const bool signed_ = !format.signature.empty() && start.starts_with(format.signature);
    if (signed_ && format.signature.size() >= kTellingSignature) return &format;
    if (extension == format.extension) byExtension = &format;
  }
  if (byExtension == nullptr) return nullptr;
  // A file that cannot be read goes to its extension's reader, which says why; a readable one
  // without its format's signature is a design saved under that name.
  if (start.empty() || start.starts_with(byExtension->signature)) return byExtension;
  return nullptr;
}

namespace {

const EmbFormat& FormatToRead(const std::string& fileName) {
  const EmbFormat* format = EmbroideryFormatOf(fileName);
  if (format == nullptr) {
    throw Error(fileName + ": not an embroidery file of a format Moraveen reads (" +
                SupportedExtensionsText() + ")");
  }
  return *format;
}

}  // namespace

EmbroideryFile ReadEmbroideryFile(const std::string& fileName) {
  return ReadEmbroideryFile(fileName, FormatToRead(fileName));
}

EmbroideryFile ReadEmbroideryFile(const std::string& fileName, const EmbFormat& format) {
  EmbroideryFile file;
  file.fileName = fileName;
  file.format = &format;
  file.bytes = ReadFileBytes(PathFromUtf8(fileName), MaxEmbFileBytes, "embroidery file");
  file.pattern = file.format->read(file.bytes, fileName);
  return file;
}

std::unique_ptr<EmbPattern> ReadEmbFile(const std::string& fileName) {
  const EmbFormat& format = FormatToRead(fileName);
  return format.read(ReadFileBytes(PathFromUtf8(fileName), MaxEmbFileBytes, "embroidery file"), fileName);
}

}  // namespace moraveen
