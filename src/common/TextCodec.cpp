/*
 * Turns 8-bit code-page text into UTF-8. CodePageToUnicode maps a byte to a code point, AppendUtf8
 * encodes it, and DecodeCodePage chains the two for each byte. DropLeadingChars counts characters
 * rather than bytes by skipping continuation bytes.
 */
#include "common/TextCodec.h"

#include <array>

namespace moraveen {
namespace {

// Windows-1252 for 0x80..0x9F; the undefined slots keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A UTF-8 continuation byte has the pattern 10xxxxxx; the 0xC0 mask keeps its top two bits.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

char16_t CodePageToUnicode(std::uint8_t byte) {
  // Only 0x80..0x9F reach the table, so byte - 0x80 stays within its 32 entries.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// The range picks one to four bytes. For example, 0xE9 takes two bytes: 0xC0 | (0xE9 >> 6) = 0xC3,
// then 0x80 | (0xE9 & 0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string DecodeCodePage(std::string_view bytes) {
  std::string out;
  // Each input byte yields at least one output byte.
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, CodePageToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string_view DropLeadingChars(std::string_view utf8, std::size_t count) {
  std::size_t pos = 0;
  // Each pass steps over one lead byte and its continuation bytes, and it stops when the text runs
  // out. For example, C3 A9 78 with count 1 leaves pos at 2 and returns "x".
  for (std::size_t dropped = 0; dropped < count && pos < utf8.size(); ++dropped) {
    ++pos;
    while (pos < utf8.size() && IsContinuationByte(utf8[pos])) ++pos;
  }
  return utf8.substr(pos);
}

}  // namespace moraveen
