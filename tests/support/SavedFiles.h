#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace moraveen::test {

inline std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Whether a save left one of its temporary files anywhere under the folder.
inline bool HasTemporaryFile(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".moraveen-")) return true;
  }
  return false;
}

}  // namespace moraveen::test
