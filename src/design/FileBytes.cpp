/*
 * Reads whole files and replaces files by writing a temporary sibling, syncing it and renaming it
 * over the target; it also converts paths to and from UTF-8. Every failure becomes an Error whose
 * text carries the path and the system's reason, and a failed save removes its temporary file
 * before throwing.
 */
#include "design/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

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

[[noreturn]] void SaveFailed(const std::filesystem::path& target, const std::string& reason) {
  throw Error("Cannot write the file \"" + PathToUtf8(target) + "\": " + reason);
}

// "x": fail rather than open a file that already exists.
std::FILE* OpenNew(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wbx");
#else
  return std::fopen(path.c_str(), "wbx");
#endif
}

// The data must be on disk before the rename makes it the target.
bool SyncToDisk(std::FILE* file) {
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return ::fsync(::fileno(file)) == 0;
#endif
}

// A new file of a name nobody else uses, next to the target.
std::pair<std::FILE*, std::filesystem::path> CreateTemporaryBeside(const std::filesystem::path& target) {
  // Seeded once per process; 64 random bits make a clash with an existing name unlikely, and the
  // exclusive open catches any clash that does happen.
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[48];
    std::snprintf(name, sizeof name, ".moraveen-%016llx.tmp", static_cast<unsigned long long>(random()));
    const std::filesystem::path temporary = target.parent_path() / name;
    if (std::FILE* file = OpenNew(temporary)) return {file, temporary};
    // Only a name clash is retried; any other open failure, such as a folder that cannot be
    // written, ends the save at once.
    if (errno != EEXIST) SaveFailed(target, std::generic_category().message(errno));
  }
  SaveFailed(target, "no free temporary name");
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
  // One byte past the hint lets the read that reaches the end return zero without a resize: a
  // 1000-byte file gets 1001 bytes, reads 1000, then 0. When the size cannot be read, the buffer
  // starts at 64 KiB.
  std::vector<std::uint8_t> bytes(ec ? 1 << 16 : static_cast<std::size_t>(hint) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const std::size_t got = std::fread(bytes.data() + used, 1, bytes.size() - used, file.get());
    used += got;
    // A zero count means either end of file or a read error, and ferror tells the two apart.
    if (got == 0) {
      if (std::ferror(file.get())) Fail(path, "cannot read", errno);
      break;
    }
  }
  bytes.resize(used);
  return bytes;
}

std::filesystem::path PathFromUtf8(const std::string& fileName) {
  return std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void SaveFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  auto [file, temporary] = CreateTemporaryBeside(target);
  const auto discard = [&temporary = temporary] {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
  };
  int error = 0;
  errno = 0;
  // An empty span writes nothing and still leaves an empty file.
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // When the failing call left errno at 0, EIO is used so that error is nonzero and the save still
  // fails.
  if (!written || std::fflush(file) != 0 || !SyncToDisk(file)) error = errno != 0 ? errno : EIO;
  // The file is closed even after a failure; a close error is reported only when nothing failed
  // before it.
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error != 0) {
    discard();
    SaveFailed(target, std::generic_category().message(error));
  }
  std::error_code status;
  const auto existing = std::filesystem::status(target, status);
  // Copying permissions is best effort: a new target, or a copy that fails, leaves the temporary
  // file's default permissions.
  if (!status && std::filesystem::is_regular_file(existing)) {
    std::filesystem::permissions(temporary, existing.permissions(), status);
  }
  std::error_code renamed;
  std::filesystem::rename(temporary, target, renamed);
  if (renamed) {
    discard();
    SaveFailed(target, renamed.message());
  }
}

}  // namespace moraveen
