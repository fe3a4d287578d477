#pragma once

// Reading the text files of Velloran's palette and symbol-set folders.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moraveen {

// Palette and symbol-set files hold a few hundred short lines; a larger file is refused.
inline constexpr std::uintmax_t kMaxLibraryFileBytes = std::uintmax_t{4} << 20;

// The lines of an 8-bit code-page text file, decoded to UTF-8. A line ends with CR LF or a lone
// LF; a last line without an ending still counts. Throws Error when the file cannot be read.
std::vector<std::string> ReadTextLines(const std::filesystem::path& path);

// The same from bytes already in memory.
std::vector<std::string> SplitTextLines(std::string_view bytes);

// An optional sign and decimal digits within the int32 range; nothing else.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// As ParseInt32, but a text that is not such an integer throws ConvertError, placed at `where`.
std::int32_t StrToInt(std::string_view text, const std::string& where = {});

}  // namespace moraveen
