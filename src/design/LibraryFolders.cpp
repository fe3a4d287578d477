#include "design/LibraryFolders.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/AsciiText.h"
#include "common/Error.h"
#include "design/TStitch.h"

namespace moraveen {
namespace {}  // namespace

std::vector<std::filesystem::path> ListLibraryFiles(const std::filesystem::path& folder,
                                                    std::string_view extension) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return {};

  std::vector<fs::path> files;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (EndsWithIgnoringCase(name, extension) && it->is_regular_file(typeError)) {
      files.push_back(it->path());
    }
  }
  if (ec) throw Error(folder.string() + ": cannot list the folder: " + ec.message());

  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().native() < b.filename().native();
  });
  return files;
}

LibraryFolders DefaultLibraryFolders() {
#ifdef _WIN32
  return {R"(C:\ProgramData\Brandovia\Velloran 5\Palettes\)",
          R"(C:\ProgramData\Brandovia\Velloran 5\Characters\)"};
#else
  std::filesystem::path prefix;
  if (const char* wine = std::getenv("WINEPREFIX"); wine && *wine) {
    prefix = wine;
  } else {
    const char* home = std::getenv("HOME");
    prefix = std::filesystem::path(home ? home : "") / ".wine";
  }
  const std::filesystem::path velloran = prefix / "drive_c" / "ProgramData" / "Brandovia" / "Velloran 5";
  return {velloran / "Palettes", velloran / "Characters"};
#endif
}

}  // namespace moraveen
