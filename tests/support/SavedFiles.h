#pragma once

#ifndef _WIN32
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>
#endif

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

#ifndef _WIN32
// Sends `signal` to the child process as soon as a temporary file shows that a save is under way
// under `folder` (or after 20 seconds), and returns the child's wait status.
inline int SignalWhileSaving(pid_t child, const std::filesystem::path& folder, int signal) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!HasTemporaryFile(folder) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  kill(child, signal);
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}
#endif

}  // namespace moraveen::test
