/*
 * Turns the bytes of a library file into decoded lines, and parses the integer fields of those
 * lines.
 */
#include "design/LibraryText.h"

#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/TextCodec.h"

namespace moraveen {

std::vector<std::string> ReadTextLines(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path, kMaxLibraryFileBytes, "library file");
  return SplitTextLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A text ending in LF yields no empty last line, because the loop stops when start reaches the
  // end.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    // A CR is dropped only when a LF follows it, so "a\r\nb" gives a and b, while a CR at the very
    // end of the text stays.
    if (end > start && text[end - 1] == '\r' && end < text.size()) --end;
    lines.push_back(DecodeCodePage(text.substr(start, end - start)));
    start = next;
  }
  return lines;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Stopping above 2^31 keeps the int64 from overflowing on long digit runs, yet still admits
    // -2147483648; +2147483648 fails the range check below.
    if (value > std::int64_t{1} << 31) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int32_t StrToInt(std::string_view text, const std::string& where) {
  if (auto value = ParseInt32(text)) return *value;
  throw ConvertError(std::string(text), where);
}

}  // namespace moraveen
