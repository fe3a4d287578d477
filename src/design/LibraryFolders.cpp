/*
 * Finds the shared library folders and lists their palette or symbol-set files in an order that
 * does not depend on the file system.
 */
#include "design/LibraryFolders.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileBytes.h"
#include "design/TStitch.h"

namespace moraveen {
namespace {

// Where Velloran keeps what it shares between users: the program-data folder on Windows; on Linux
// that of the Wine prefix it runs in.
std::filesystem::path ProgramDataFolder() {
#ifdef _WIN32
  const wchar_t* programData = _wgetenv(L"ProgramData");
  // An unset or empty variable falls back to the usual system drive path.
  if (programData != nullptr && *programData != 0) return programData;
  return L"C:\\ProgramData";
#else
  std::filesystem::path prefix;
  if (const char* wine = std::getenv("WINEPREFIX"); wine && *wine) {
    prefix = wine;
  } else {
    const char* home = std::getenv("HOME");
    // Without HOME the prefix becomes the relative path .wine.
    prefix = std::filesystem::path(home ? home : "") / ".wine";
  }
  return prefix / "drive_c" / "ProgramData";
#endif
}

}  // namespace

std::vector<std::filesystem::path> ListLibraryFiles(const std::filesystem::path& folder,
                                                    std::string_view extension) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A folder that cannot be checked counts as missing, so this returns an empty list instead of
  // throwing.
  if (!fs::is_directory(folder, ec)) return {};

  std::vector<fs::path> files;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = PathToUtf8(it->path().filename());
    // An entry whose type cannot be read is skipped without failing the listing.
    std::error_code typeError;
    if (EndsWithIgnoringCase(name, extension) && it->is_regular_file(typeError)) {
      files.push_back(it->path());
    }
  }
  if (ec) throw Error(PathToUtf8(folder) + ": cannot list the folder: " + ec.message());

  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    // Native names compare by code unit, so case matters: B.ctb sorts before a.ctb.
    return a.filename().native() < b.filename().native();
  });
  return files;
}

LibraryFolders DefaultLibraryFolders() {
  const std::filesystem::path velloran = ProgramDataFolder() / "Brandovia" / "Velloran 5";
  return {velloran / "Palettes", velloran / "Characters"};
}

}  // namespace moraveen
