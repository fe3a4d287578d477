#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace moraveen {

// The whole content of a file, read in one go. Throws Error naming the path and the system's
// reason when the file cannot be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

}  // namespace moraveen
