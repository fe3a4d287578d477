#include "common/StagedFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/Error.h"
#include "common/FileBytes.h"

namespace moraveen {

// A temporary file as the clean-up on signals knows it.
struct TemporarySlot {
#ifndef _WIN32
  std::atomic<bool> used{false};
  char path[4096];
#endif
};

namespace {

namespace fs = std::filesystem;

[[noreturn]] void SaveFailed(const fs::path& target, const std::string& reason) {
  throw Error("Cannot write the file \"" + PathToUtf8(target) + "\": " + reason);
}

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

bool SeekTo(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
  return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
  return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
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

// Only a missing file, a writable regular file or a link of the user's own may be replaced.
void CheckReplaceable(const fs::path& target, const fs::path& file) {
  if (IsOwnLink(target)) return;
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

// While temporary files exist, an interrupt or a termination removes them before the program
// ends as it would have, and a file-size limit is a write error instead of a kill. Conversions
// may run on several threads, so the temporary files sit in slots the handler can read without
// a lock. A split may hold a thousand parts at once: slots come in blocks chained as needed, and a
// block, once linked, stays for the rest of the program so the handler never meets a freed one.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct SlotBlock {
  TemporarySlot slots[64];
  std::atomic<SlotBlock*> next{nullptr};
};
SlotBlock gFirstBlock;
std::mutex gRegistry;
int gLiveFiles = 0;  // guarded by gRegistry
bool gInstalled[std::size(kEndingSignals)];
struct sigaction gPrevious[std::size(kEndingSignals)];
struct sigaction gPreviousFileSize;

// Set once an ending signal came: no temporary file is created after it.
std::atomic<bool> gEnding{false};

extern "C" void RemoveTemporariesAndEnd(int signal) {
  gEnding.store(true, std::memory_order_seq_cst);
  for (SlotBlock* block = &gFirstBlock; block != nullptr;
       block = block->next.load(std::memory_order_acquire)) {
    for (TemporarySlot& slot : block->slots) {
      if (slot.used.load(std::memory_order_acquire)) ::unlink(slot.path);
    }
  }
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
  }
  ::raise(signal);
}

void InstallHandlers() {
  struct sigaction cleanup {};
  cleanup.sa_handler = RemoveTemporariesAndEnd;
  sigemptyset(&cleanup.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &gPrevious[i]);
    // A signal the program ignores stays ignored: the save goes on.
    gInstalled[i] =
        gPrevious[i].sa_handler != SIG_IGN && ::sigaction(kEndingSignals[i], &cleanup, nullptr) == 0;
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &gPreviousFileSize);
}

void RestoreHandlers() {
  ::sigaction(SIGXFSZ, &gPreviousFileSize, nullptr);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (gInstalled[i]) ::sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
  }
}

// Runs `step` with the ending signals held back in this thread, so that the handler never sees
// a temporary file half created or already renamed.
template <typename Step>
auto Blocked(Step step) {
  sigset_t ending, previous;
  sigemptyset(&ending);
  for (int signal : kEndingSignals) sigaddset(&ending, signal);
  ::pthread_sigmask(SIG_BLOCK, &ending, &previous);
  struct Restore {
    sigset_t mask;
    ~Restore() { ::pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
  } restore{previous};
  return step();
}

// Handlers are in place from the first live temporary file to the last.
void Arrive() {
  const std::lock_guard lock(gRegistry);
  if (gLiveFiles++ == 0) InstallHandlers();
}

void Leave() {
  const std::lock_guard lock(gRegistry);
  if (--gLiveFiles == 0) RestoreHandlers();
}

TemporarySlot* Remember(const fs::path& temporary) {
  const std::string& name = temporary.native();
  if (name.size() >= sizeof gFirstBlock.slots[0].path) return nullptr;
  const std::lock_guard lock(gRegistry);
  for (SlotBlock* block = &gFirstBlock;; block = block->next.load(std::memory_order_relaxed)) {
    for (TemporarySlot& slot : block->slots) {
      if (slot.used.load(std::memory_order_relaxed)) continue;
      std::memcpy(slot.path, name.c_str(), name.size() + 1);
      slot.used.store(true, std::memory_order_release);
      return &slot;
    }
    if (block->next.load(std::memory_order_relaxed) == nullptr)
      block->next.store(new SlotBlock, std::memory_order_release);
  }
}

void Forget(TemporarySlot* slot) {
  if (slot != nullptr) slot->used.store(false, std::memory_order_release);
}

bool Ending() { return gEnding.load(std::memory_order_seq_cst); }

#else

template <typename Step>
auto Blocked(Step step) {
  return step();
}
void Arrive() {}
void Leave() {}
TemporarySlot* Remember(const fs::path&) { return nullptr; }
void Forget(TemporarySlot*) {}
bool Ending() { return false; }

#endif

}  // namespace

#ifndef _WIN32

namespace {

std::string UserName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[1024];
  if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
    return std::string(found->pw_name) + " (uid " + std::to_string(uid) + ")";
  return "uid " + std::to_string(uid);
}

}  // namespace

bool IsOwnLink(const fs::path& target) {
  struct stat link {};
  if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
  // In a shared folder another user's link may point at any file of ours: writing through it
  // would replace that file, and replacing the link is not ours to do.
  if (link.st_uid != ::geteuid()) {
    throw Error("Cannot write the file \"" + PathToUtf8(target) + "\": it is a symbolic link owned by " +
                UserName(link.st_uid) + "; nothing was written");
  }
  return true;
}

#else

bool IsOwnLink(const fs::path& target) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(target, ec)) && !ec;
}

#endif

StagedFile::StagedFile(const fs::path& target) : target_(target), file_(target) {
  CheckReplaceable(target_, file_);
  thread_local std::mt19937_64 random{std::random_device{}()};
  Arrive();
  for (int attempt = 0; attempt < 100 && stream_ == nullptr; ++attempt) {
    char name[48];
    std::snprintf(name, sizeof name, ".moraveen-%016llx.tmp", static_cast<unsigned long long>(random()));
    temporary_ = file_.parent_path() / name;
    // Known to the clean-up before it exists: a signal taken by another thread meanwhile still
    // removes it. None is created once the program is ending.
    stream_ = Blocked([&] {
      slot_ = Remember(temporary_);
      if (Ending()) errno = EINTR;
      std::FILE* opened = Ending() ? nullptr : OpenNew(temporary_);
      if (opened == nullptr) {
        Forget(slot_);
        slot_ = nullptr;
      }
      return opened;
    });
    if (stream_ == nullptr && errno != EEXIST) {
      const int error = errno;
      Leave();
      SaveFailed(target_, std::generic_category().message(error));
    }
  }
  if (stream_ == nullptr) {
    Leave();
    SaveFailed(target_, "no free temporary name");
  }
}

StagedFile::~StagedFile() {
  if (!committed_) discard();
  Leave();
}

void StagedFile::append(std::span<const std::uint8_t> bytes) {
  if (error_ != 0 || bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) error_ = errno != 0 ? errno : EIO;
  size_ += bytes.size();
}

void StagedFile::patch(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (error_ != 0 || bytes.empty()) return;
  errno = 0;
  if (!SeekTo(stream_, offset) || std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size() ||
      !SeekTo(stream_, size_)) {
    error_ = errno != 0 ? errno : EIO;
  }
}

void StagedFile::Finish() {
  if (stream_ == nullptr) return;
  errno = 0;
  if (error_ == 0 && (std::fflush(stream_) != 0 || !SyncToDisk(stream_))) error_ = errno != 0 ? errno : EIO;
  if (std::fclose(stream_) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
  stream_ = nullptr;
  if (error_ != 0) {
    discard();
    SaveFailed(target_, std::generic_category().message(error_));
  }
}

void StagedFile::Commit() {
  Finish();
  if (committed_) return;
  std::error_code status;
  const auto existing = fs::symlink_status(file_, status);
  if (!status && fs::is_regular_file(existing)) fs::permissions(temporary_, existing.permissions(), status);
  const std::error_code renamed = Blocked([&] {
    const std::error_code result = RenameOver(temporary_, file_);
    if (!result) {
      Forget(slot_);
      committed_ = true;
    }
    return result;
  });
  if (renamed) {
    discard();
    SaveFailed(target_, renamed.message());
  }
}

void StagedFile::discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  Blocked([&] {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    Forget(slot_);
    slot_ = nullptr;
    return 0;
  });
}

}  // namespace moraveen
