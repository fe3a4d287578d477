#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace moraveen {

// The whole content of a regular file of at most `maxBytes` bytes, read in one go. Throws Error
// naming the path when the file cannot be opened or read, is not a regular file (a folder, a
// device, a pipe: nothing is read from it), or is larger than `maxBytes`; the size is checked
// before anything is allocated. `what` names the kind of file in the size message ("design file").
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                        const std::string& what);

// Writes `bytes` to a new temporary file beside the target, puts them on disk and renames the
// file over the target, so the target is either the old file or the complete new one. Nothing is
// written through a symbolic link: the user's own link is replaced by the file, another user's is
// refused. An existing target that is not a regular file, or that is read-only, is refused before
// anything is written. On
// failure, and when the program is interrupted or terminated meanwhile, the temporary file is
// removed; a failure throws an Error naming the target. A replaced file keeps its permissions.
void SaveFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// Throws Error when `output` is the same file as `input` (the same file on disk, whatever the
// path): writing it would destroy the input. A missing output is never the input.
void RefuseToOverwriteInput(const std::filesystem::path& output, const std::filesystem::path& input);

// What a path that is not a regular file is, for messages: "a folder", "a pipe", ...
std::string KindOf(std::filesystem::file_type type);

// File names are UTF-8 throughout the program.
std::filesystem::path PathFromUtf8(const std::string& fileName);
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace moraveen
