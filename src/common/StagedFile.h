#pragma once

// A file written under a temporary name beside its target and put in the target's place in one
// step, so the target is either the old file or the complete new one.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

#include "common/ByteSink.h"

namespace moraveen {

struct TemporarySlot;

// True when `target` is a symbolic link of the calling user's own; throws Error naming the link
// and its owner when another user owns it. False for anything else, a missing file included.
bool IsOwnLink(const std::filesystem::path& target);

class StagedFile final : public ByteSink {
 public:
  // Refuses, with an Error naming the target, a target that is not a regular file or is
  // read-only, or a symbolic link that another user owns, then creates the temporary file. A
  // link of the user's own is itself replaced: nothing is ever written through a link.
  explicit StagedFile(const std::filesystem::path& target);
  // Removes the temporary file unless it was committed.
  ~StagedFile() override;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  void append(std::span<const std::uint8_t> bytes) override;
  void patch(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;

  // Puts the content on disk and closes the temporary file; nothing more can be written. A write
  // that failed on the way is reported here, as an Error naming the target.
  void Finish();
  // Finishes, then renames the temporary file over the target, which keeps its permissions.
  void Commit();

  const std::filesystem::path& target() const { return target_; }

 private:
  void discard();

  std::filesystem::path target_;
  std::filesystem::path file_;  // where the temporary file goes in the end
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
  std::uint64_t size_ = 0;
  int error_ = 0;                  // the first write error, 0 while there is none
  TemporarySlot* slot_ = nullptr;  // where the temporary file is known to the clean-up on signals
  bool committed_ = false;
};

}  // namespace moraveen
