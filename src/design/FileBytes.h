#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace moraveen {

// The whole content of a file, read in one go. Throws Error naming the path and the system's
// reason when the file cannot be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

// Writes `bytes` to a new temporary file beside the target, puts them on disk and renames the
// file over the target, so the target is either the old file or the complete new one. On failure
// the temporary file is removed and an Error naming the target is thrown. A replaced file keeps
// its permissions.
void SaveFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// File names are UTF-8 throughout the program.
std::filesystem::path PathFromUtf8(const std::string& fileName);
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace moraveen
