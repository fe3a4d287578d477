#pragma once

// Velloran writes its texts in the 8-bit Windows code page; the program holds texts as UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace moraveen {

// The character that one byte of the 8-bit code page (Windows-1252) stands for. Bytes 0x80-0x9F
// go through the code page's table; every other byte, and the five slots the table leaves
// undefined, stands for the code point of the same value.
char16_t CodePageToUnicode(std::uint8_t byte);

// 8-bit code-page text to UTF-8, one character per byte; a zero byte stays a U+0000 character.
std::string DecodeCodePage(std::string_view bytes);

void AppendUtf8(std::string& out, char32_t codePoint);

// `utf8` without its first `count` characters (all of them when it is shorter).
std::string_view DropLeadingChars(std::string_view utf8, std::size_t count);

}  // namespace moraveen
