#include "common/FileBytes.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/Error.h"

namespace moraveen {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& path, const char* what, int error) {
  throw Error(PathToUtf8(path) + ": " + what + ": " + std::strerror(error));
}

[[noreturn]] void SaveFailed(const fs::path& target, const std::string& reason) {
  throw Error("Cannot write the file \"" + PathToUtf8(target) + "\": " + reason);
}

// What a path that is not a regular file is, for messages.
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
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) NotRegular(path, status.type());
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
  if (!file) Fail(path, "cannot open", errno);
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > maxBytes) TooLarge(path, what, size, maxBytes);
  std::vector<std::uint8_t> bytes(ec ? 0 : static_cast<std::size_t>(size));
  std::size_t used = std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (std::ferror(file.get())) Fail(path, "cannot read", errno);
  bytes.resize(used);
  return bytes;
}

#else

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
    if (used == bytes.size()) {
      if (used > maxBytes) TooLarge(path, what, used, maxBytes);
      bytes.resize(std::min<std::uintmax_t>(2 * bytes.size(), maxBytes + 1));
    }
    const ssize_t got = ::read(file.get(), bytes.data() + used, bytes.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(path, "cannot read", errno);
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  if (used > maxBytes) TooLarge(path, what, used, maxBytes);
  bytes.resize(used);
  return bytes;
}

#endif

// "x": fail rather than open a file that already exists.
std::FILE* OpenNew(const fs::path& path) {
#ifdef _WIN32
  // Not every C runtime of Windows knows "x"; exclusive creation is the same thing.
  const int fd = _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
  return file;
#else
  return std::fopen(path.c_str(), "wbxe");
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

// The file a save replaces: a symbolic link is followed to the file it names, so the link stays.
fs::path FollowLinks(const fs::path& target) {
  fs::path current = target;
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(current, ec)) || ec) return current;
    const fs::path next = fs::read_symlink(current, ec);
    if (ec) SaveFailed(target, ec.message());
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  SaveFailed(target, "too many levels of symbolic links");
}

bool IsReadOnly([[maybe_unused]] const fs::path& file, fs::perms permissions) {
  constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((permissions & anyWrite) == fs::perms::none) return true;
#ifdef _WIN32
  return false;
#else
  return ::access(file.c_str(), W_OK) != 0;
#endif
}

// Only a missing file or a writable regular file may be replaced.
void CheckReplaceable(const fs::path& target, const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return;
  if (!fs::is_regular_file(status))
    SaveFailed(target, "it is " + KindOf(status.type()) + ", not a regular file; nothing was written");
  if (IsReadOnly(file, status.permissions()))
    SaveFailed(target, "the file is read-only; nothing was written");
}

// Puts the temporary file in the target's place in one step.
std::error_code RenameOver(const fs::path& temporary, const fs::path& file) {
#ifdef _WIN32
  // Replaces an existing file, and returns once the new name is on disk.
  if (MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  return {static_cast<int>(GetLastError()), std::system_category()};
#else
  std::error_code result;
  fs::rename(temporary, file, result);
  return result;
#endif
}

#ifndef _WIN32

// While a save runs, an interrupt or a termination removes its temporary file before the
// program ends as it would have, and a file-size limit is a write error instead of a kill.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
char gTemporary[4096];
volatile std::sig_atomic_t gTemporarySet = 0;
struct sigaction gPrevious[std::size(kEndingSignals)];
struct sigaction gPreviousFileSize;

extern "C" void RemoveTemporaryAndEnd(int signal) {
  if (gTemporarySet) ::unlink(gTemporary);
  gTemporarySet = 0;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
  }
  ::raise(signal);
}

class SignalGuard {
 public:
  SignalGuard() {
    struct sigaction cleanup {};
    cleanup.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&cleanup.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      ::sigaction(kEndingSignals[i], nullptr, &gPrevious[i]);
      // A signal the program ignores stays ignored: the save goes on.
      installed_[i] =
          gPrevious[i].sa_handler != SIG_IGN && ::sigaction(kEndingSignals[i], &cleanup, nullptr) == 0;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &gPreviousFileSize);
  }
  ~SignalGuard() {
    Forget();
    ::sigaction(SIGXFSZ, &gPreviousFileSize, nullptr);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      if (installed_[i]) ::sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
    }
  }
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // Runs `step` with the ending signals held back, so that the handler never sees a temporary
  // file half created or already renamed.
  template <typename Step>
  static auto Blocked(Step step) {
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (int signal : kEndingSignals) sigaddset(&ending, signal);
    ::sigprocmask(SIG_BLOCK, &ending, &previous);
    struct Restore {
      sigset_t mask;
      ~Restore() { ::sigprocmask(SIG_SETMASK, &mask, nullptr); }
    } restore{previous};
    return step();
  }

  static void Remember(const fs::path& temporary) {
    const std::string& name = temporary.native();
    if (name.size() >= sizeof gTemporary) return;
    std::memcpy(gTemporary, name.c_str(), name.size() + 1);
    gTemporarySet = 1;
  }
  static void Forget() { gTemporarySet = 0; }

 private:
  bool installed_[std::size(kEndingSignals)] = {};
};

#else

class SignalGuard {
 public:
  template <typename Step>
  static auto Blocked(Step step) {
    return step();
  }
  static void Remember(const fs::path&) {}
  static void Forget() {}
};

#endif

// A new file of a name nobody else uses, next to the target.
std::pair<std::FILE*, fs::path> CreateTemporaryBeside(const fs::path& file, const fs::path& target) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[48];
    std::snprintf(name, sizeof name, ".moraveen-%016llx.tmp", static_cast<unsigned long long>(random()));
    const fs::path temporary = file.parent_path() / name;
    std::FILE* created = SignalGuard::Blocked([&] {
      std::FILE* opened = OpenNew(temporary);
      if (opened != nullptr) SignalGuard::Remember(temporary);
      return opened;
    });
    if (created != nullptr) return {created, temporary};
    if (errno != EEXIST) SaveFailed(target, std::generic_category().message(errno));
  }
  SaveFailed(target, "no free temporary name");
}

}  // namespace

std::vector<std::uint8_t> ReadFileBytes(const fs::path& path, std::uintmax_t maxBytes,
                                        const std::string& what) {
  return ReadRegularFile(path, maxBytes, what);
}

fs::path PathFromUtf8(const std::string& fileName) {
  return fs::path(std::u8string(fileName.begin(), fileName.end()));
}

std::string PathToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void RefuseToOverwriteInput(const fs::path& output, const fs::path& input) {
  std::error_code ec;
  if (fs::equivalent(output, input, ec) && !ec) {
    throw Error("Cannot write the file \"" + PathToUtf8(output) + "\": it is the input " + PathToUtf8(input) +
                "; nothing was written");
  }
}

void SaveFileAtomically(const fs::path& target, std::span<const std::uint8_t> bytes) {
  const fs::path file = FollowLinks(target);
  CheckReplaceable(target, file);

  [[maybe_unused]] const SignalGuard signals;
  // Named, not a structured binding: lambdas below capture it.
  const auto created = CreateTemporaryBeside(file, target);
  std::FILE* const stream = created.first;
  const fs::path& temporary = created.second;
  const auto discard = [&temporary] {
    SignalGuard::Blocked([&] {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      SignalGuard::Forget();
      return 0;
    });
  };
  int error = 0;
  errno = 0;
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  if (!written || std::fflush(stream) != 0 || !SyncToDisk(stream)) error = errno != 0 ? errno : EIO;
  if (std::fclose(stream) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error != 0) {
    discard();
    SaveFailed(target, std::generic_category().message(error));
  }
  std::error_code status;
  const auto existing = fs::status(file, status);
  if (!status && fs::is_regular_file(existing)) fs::permissions(temporary, existing.permissions(), status);
  const std::error_code renamed = SignalGuard::Blocked([&] {
    const std::error_code result = RenameOver(temporary, file);
    if (!result) SignalGuard::Forget();
    return result;
  });
  if (renamed) {
    discard();
    SaveFailed(target, renamed.message());
  }
}

}  // namespace moraveen
