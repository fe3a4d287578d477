/*
 * Chooses an embroidery writer by the file name's extension, builds a stitch pattern from the
 * design and encodes it to bytes. It saves those bytes by writing a temporary file in the target's
 * folder and renaming it over the target. WriterTable is the single list of extensions, and both
 * CreateWriterForFile and SupportedExtensions read from it. When no writer matches, EncodeEmbFile
 * returns no bytes and WriteEmbFile reports NoWriterForExtension rather than throwing. Failures
 * while saving are thrown as moraveen Error with the target's name and the system's reason.
 */
#include "UWriteClasses/WriteEmbFile.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <random>
#include <system_error>
#include <utility>

#include "UWriteClasses/BuildEmbPattern.h"
#include "UWriteClasses/Interfaces.h"
#include "UWriteClasses/PcsWriter.h"
#include "UWriteClasses/PecWriter.h"
#include "UWriteClasses/PesWriter.h"
#include "UWriteClasses/XxxWriter.h"
#include "app/uTargetCore.h"
#include "design/Error.h"

namespace moraveen {
namespace {

using WriterFactory = std::function<std::shared_ptr<Writer>()>;

const std::vector<std::pair<std::string, WriterFactory>>& WriterTable() {
  static const std::vector<std::pair<std::string, WriterFactory>> table = {
      {".pes", [] { return std::make_shared<PesWriter>(); }},
      {".pec", [] { return std::make_shared<PecWriter>(); }},
      {".pcs", [] { return std::make_shared<PcsWriter>(); }},
      {".xxx", [] { return std::make_shared<XxxWriter>(); }},
  };
  return table;
}

std::string ExtensionOf(const std::string& fileName) {
  const std::size_t nameStart = fileName.find_last_of("/\\");
  const std::size_t dot = fileName.rfind('.');
  // A dot inside a folder name does not count: "a.b/c" has no extension. "c.pes" and ".pes" both
  // give ".pes".
  if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart)) return {};
  return fileName.substr(dot);
}

std::string Utf8Of(const std::filesystem::path& path) {
  // Going through u8string keeps non-ASCII names as UTF-8 bytes on every platform.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

[[noreturn]] void SaveFailed(const std::filesystem::path& target, const std::string& reason) {
  throw Error("Cannot write the file \"" + Utf8Of(target) + "\": " + reason);
}

// "x": fail rather than open a file that already exists.
std::FILE* OpenNew(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wbx");
#else
  return std::fopen(path.c_str(), "wbx");
#endif
}

// A new file of a name nobody else uses, next to the target.
std::pair<std::FILE*, std::filesystem::path> CreateTemporaryBeside(const std::filesystem::path& target) {
  // The generator is seeded once per process. A clash with an existing name is retried with a
  // fresh 64-bit suffix, up to 100 times.
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[48];
    std::snprintf(name, sizeof name, ".moraveen-%016llx.tmp", static_cast<unsigned long long>(random()));
    const std::filesystem::path temporary = target.parent_path() / name;
    if (std::FILE* file = OpenNew(temporary)) return {file, temporary};
    // Only EEXIST means the name is taken. Any other failure, such as a missing folder or no write
    // permission, stops at once.
    if (errno != EEXIST) SaveFailed(target, std::generic_category().message(errno));
  }
  SaveFailed(target, "no free temporary name");
}

}  // namespace

std::filesystem::path PathFromUtf8(const std::string& fileName) {
  // The string's bytes are taken as UTF-8, matching Utf8Of in the other direction.
  return std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
}

std::shared_ptr<Writer> CreateWriterForFile(const std::string& fileName) {
  const std::string extension = ExtensionOf(fileName);
  for (const auto& [known, create] : WriterTable()) {
    // Extensions are compared exactly, so ".PES" finds no writer.
    if (extension == known) return create();
  }
  return nullptr;
}

const std::vector<std::string>& SupportedExtensions() {
  static const std::vector<std::string> extensions = [] {
    std::vector<std::string> list;
    for (const auto& entry : WriterTable()) list.push_back(entry.first);
    return list;
  }();
  return extensions;
}

std::optional<std::vector<std::uint8_t>> EncodeEmbFile(const std::string& fileName, const xkvFile& design,
                                                       const std::vector<TColorSymbols>& colorList,
                                                       const TTargetSettings& settings) {
  const std::shared_ptr<Writer> writer = CreateWriterForFile(fileName);
  if (!writer) return std::nullopt;
  EmbPattern pattern(settings);
  BuildEmbPattern(pattern, fileName, design, colorList, settings);
  std::vector<std::uint8_t> bytes;
  // The whole file is built in memory before the disk is touched, so a writer that throws leaves
  // no file behind.
  writer->Write(pattern, bytes);
  return bytes;
}

WriteOutcome WriteEmbFile(const std::string& fileName, const xkvFile& design,
                          const std::vector<TColorSymbols>& colorList, const TTargetSettings& settings) {
  const auto bytes = EncodeEmbFile(fileName, design, colorList, settings);
  if (!bytes) return WriteOutcome::NoWriterForExtension;
  SaveFileAtomically(PathFromUtf8(fileName), *bytes);
  return WriteOutcome::Written;
}

void SaveFileAtomically(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
  // The temporary sits in the target's own folder, so the final rename stays within one file
  // system.
  auto [file, temporary] = CreateTemporaryBeside(target);
  const auto discard = [&temporary = temporary] {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
  };
  int error = 0;
  // errno is cleared first so a stale value is not reported. If a call fails without setting
  // errno, EIO is reported instead.
  errno = 0;
  // An empty vector is written by not calling fwrite at all.
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (!written || std::fflush(file) != 0) error = errno != 0 ? errno : EIO;
  // fclose runs even after a failed write, so the handle is always released. Its error counts only
  // if no earlier error was recorded.
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error != 0) {
    discard();
    SaveFailed(target, std::generic_category().message(error));
  }
  // An existing file keeps its permissions.
  std::error_code status;
  // A missing target, or a failure to copy its permissions, is not an error. The temporary then
  // keeps the permissions it was created with.
  const auto existing = std::filesystem::status(target, status);
  if (!status && std::filesystem::is_regular_file(existing)) {
    std::filesystem::permissions(temporary, existing.permissions(), status);
  }
  std::error_code renamed;
  // rename replaces an existing target in one step. On failure the temporary is removed and the
  // target is left untouched.
  std::filesystem::rename(temporary, target, renamed);
  if (renamed) {
    discard();
    SaveFailed(target, renamed.message());
  }
}

}  // namespace moraveen
