#include "design/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "design/Error.h"

namespace moraveen {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

[[noreturn]] void Fail(const std::filesystem::path& path, const char* what, int error) {
  throw Error(path.string() + ": " + what + ": " + std::strerror(error));
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(OpenForReading(path));
  if (!file) Fail(path, "cannot open", errno);

  // The size is only a hint: reading goes on to the real end, so a file that changes while it
  // is read is still read whole.
  std::error_code ec;
  const auto hint = std::filesystem::file_size(path, ec);
  std::vector<std::uint8_t> bytes(ec ? 1 << 16 : static_cast<std::size_t>(hint) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const std::size_t got = std::fread(bytes.data() + used, 1, bytes.size() - used, file.get());
    used += got;
    if (got == 0) {
      if (std::ferror(file.get())) Fail(path, "cannot read", errno);
      break;
    }
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace moraveen
