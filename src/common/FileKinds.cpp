/*
 * Names a file's kind by comparing its first bytes with each signature of kKinds, in order, so the
 * first match wins. BMP is tried last, because its two-letter signature also needs its stored
 * length to match.
 */
#include "common/FileKinds.h"

#include "common/ByteOrder.h"

namespace moraveen {
namespace {

struct Kind {
  std::string_view signature;
  std::string_view name;
};

const Kind kKinds[] = {
    {"\x89PNG\r\n\x1A\n", "a PNG picture"},
    {"\xFF\xD8\xFF", "a JPEG picture"},
    {"GIF87a", "a GIF picture"},
    {"GIF89a", "a GIF picture"},
    {"%PDF-", "a PDF document"},
    {"PK\x03\x04", "a ZIP archive"},
    {"PK\x05\x06", "a ZIP archive"},
    {kPecSignature, "a PEC embroidery file"},
    {kPesSignature, "a PES embroidery file"},
    {kDstSignature, "a DST embroidery file"},
};

// Each char is compared as an unsigned byte, so signature bytes above 0x7F match the file's bytes.
bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view signature) {
  if (bytes.size() < signature.size()) return false;
  for (std::size_t i = 0; i < signature.size(); ++i) {
    if (bytes[i] != static_cast<std::uint8_t>(signature[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view KindOfFile(std::span<const std::uint8_t> bytes) {
  for (const Kind& kind : kKinds) {
    if (StartsWith(bytes, kind.signature)) return kind.name;
  }
  // "BM" alone starts too much else: a bitmap also holds its own length right after it.
  if (StartsWith(bytes, "BM") && bytes.size() >= 6 && LoadLE(bytes.data() + 2, 4) == bytes.size()) {
    return "a BMP picture";
  }
  // An empty view tells the caller that no kind is known.
  return {};
}

}  // namespace moraveen
