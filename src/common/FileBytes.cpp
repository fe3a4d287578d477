/*
 * Reads whole files under a size limit, and saves files through StagedFile. ReadFileBytes hands
 * over to a reader for the platform. On Windows that reader checks the path's status, opens with
 * _wfopen and reads once, by the size found. Elsewhere it opens one descriptor, checks its type
 * and size with fstat and reads to the end, so the checks and the read concern the same open file.
 * Every failure becomes an Error that starts with the path.
 */
#include "common/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/Error.h"
#include "common/StagedFile.h"

namespace moraveen {
namespace {

namespace fs = std::filesystem;

// `error` is an errno value, turned into text by the generic error category after the step that
// failed ("cannot open", "cannot read").
[[noreturn]] void Fail(const fs::path& path, const char* what, int error) {
  throw Error(PathToUtf8(path) + ": " + what + ": " + std::generic_category().message(error));
}

}  // namespace

// Both character and block devices read "a device"; any other type, unknown included, falls to
// "not a regular file".
std::string KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a pipe";
    case fs::file_type::character:
    case fs::file_type::block:
      return "a device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

namespace {

[[noreturn]] void NotRegular(const fs::path& path, fs::file_type type) {
  throw Error(PathToUtf8(path) + ": " + KindOf(type) + ", not a regular file; nothing was read");
}

[[noreturn]] void TooLarge(const fs::path& path, const std::string& what, std::uintmax_t size,
                           std::uintmax_t maxBytes) {
  throw Error(PathToUtf8(path) + ": " + what + " of " + std::to_string(size) + " bytes is larger than " +
              std::to_string(maxBytes) + " bytes, the most that is read");
}

#ifdef _WIN32

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::vector<std::uint8_t> ReadRegularFile(const fs::path& path, std::uintmax_t maxBytes,
                                          const std::string& what) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A failed status or a missing path goes on to the open, whose errno then names the failure.
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) NotRegular(path, status.type());
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
  if (!file) Fail(path, "cannot open", errno);
  // When the size cannot be found, the buffer starts empty and the single fread reads nothing.
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > maxBytes) TooLarge(path, what, size, maxBytes);
  std::vector<std::uint8_t> bytes(ec ? 0 : static_cast<std::size_t>(size));
  std::size_t used = std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (std::ferror(file.get())) Fail(path, "cannot read", errno);
  // fread may return less than the size when the file shrank; only what was read is kept.
  bytes.resize(used);
  return bytes;
}

#else

// Closes the descriptor when the reader leaves, also when Fail or TooLarge throws; it cannot be
// copied, so it is closed once.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Maps the stat mode to a file_type for KindOf; any other mode becomes unknown, which KindOf
// reports as "not a regular file".
fs::file_type TypeOf(mode_t mode) {
  if (S_ISDIR(mode)) return fs::file_type::directory;
  if (S_ISFIFO(mode)) return fs::file_type::fifo;
  if (S_ISCHR(mode)) return fs::file_type::character;
  if (S_ISBLK(mode)) return fs::file_type::block;
  if (S_ISSOCK(mode)) return fs::file_type::socket;
  return fs::file_type::unknown;
}

std::vector<std::uint8_t> ReadRegularFile(const fs::path& path, std::uintmax_t maxBytes,
                                          const std::string& what) {
  // Non-blocking, so that opening a pipe returns at once instead of waiting for a writer.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) Fail(path, "cannot open", errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) Fail(path, "cannot read", errno);
  if (!S_ISREG(info.st_mode)) NotRegular(path, TypeOf(info.st_mode));
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > maxBytes) TooLarge(path, what, size, maxBytes);

  // The size is only a hint: reading goes on to the real end, so a file that changes while it
  // is read is still read whole, up to the limit.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
  std::size_t used = 0;
  for (;;) {
    // The buffer starts one byte past the size, so a file of the expected size ends with a read of
    // 0 and no growth; a full buffer means the file grew. Growth doubles but stops at maxBytes +
    // 1, and filling that proves the file too large. With maxBytes 100 and size 10 the buffer goes
    // 11, 22, 44, 88, 101, and 101 bytes read throw.
    if (used == bytes.size()) {
      if (used > maxBytes) TooLarge(path, what, used, maxBytes);
      bytes.resize(std::min<std::uintmax_t>(2 * bytes.size(), maxBytes + 1));
    }
    const ssize_t got = ::read(file.get(), bytes.data() + used, bytes.size() - used);
    // A read interrupted by a signal is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(path, "cannot read", errno);
    // A read of 0 is the end of the file.
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  if (used > maxBytes) TooLarge(path, what, used, maxBytes);
  bytes.resize(used);
  return bytes;
}

#endif

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const fs::path& path, std::uintmax_t maxBytes,
                                        const std::string& what) {
  return ReadRegularFile(path, maxBytes, what);
}

// The string's bytes become UTF-8 code units unchanged; the library converts them to the
// platform's native path encoding.
fs::path PathFromUtf8(const std::string& fileName) {
  return fs::path(std::u8string(fileName.begin(), fileName.end()));
}

std::string PathToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// With an error code, equivalent reports false when either path is missing, so only two existing
// paths to the same file throw.
void RefuseToOverwriteInput(const fs::path& output, const fs::path& input) {
  std::error_code ec;
  if (fs::equivalent(output, input, ec) && !ec) {
    throw Error("Cannot write the file \"" + PathToUtf8(output) + "\": it is the input " + PathToUtf8(input) +
                "; nothing was written");
  }
}

// If Commit throws, the StagedFile's destructor removes the temporary file, since the file was
// never committed; a write error from append comes to light in Commit.
void SaveFileAtomically(const fs::path& target, std::span<const std::uint8_t> bytes) {
  StagedFile staged(target);
  staged.append(bytes);
  staged.Commit();
}

}  // namespace moraveen
