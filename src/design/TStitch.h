#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "design/UTypes.h"

namespace moraveen {

class TCharacters;

// Where Velloran keeps its palette (*.ctb) and symbol-set (*.chr) files. Injectable so that tests
// never read the user's real folders.
struct LibraryFolders {
  std::filesystem::path palettes;
  std::filesystem::path characters;
};

// Velloran's data folders on this system: the fixed ProgramData folders on Windows, the same tree
// inside the Wine prefix ($WINEPREFIX, default ~/.wine) elsewhere.
LibraryFolders DefaultLibraryFolders();

// The design document: the opened file's name, its colour table, the palette and symbol-set
// libraries and the active symbol set.
class TStitch {
 public:
  // Reads every palette and symbol-set file of the folders; a bad library file is an error and
  // nothing of the document survives.
  explicit TStitch(const LibraryFolders& folders);
  ~TStitch();
  TStitch(const TStitch&) = delete;
  TStitch& operator=(const TStitch&) = delete;

  const std::string& filename() const { return ffilename; }
  void SetFilename(const std::string& name) { ffilename = name; }
  const std::string& colorsname() const { return fcolorsname; }
  void SetColorsname(const std::string& name) { fcolorsname = name; }

  std::int32_t usedColors = 0;
  std::string Title;
  std::vector<std::string> comment;
  std::map<std::string, TCharacterInfo> characters;
  // Per symbol-set name, the number from which the next clash looks for a free "Name (k)".
  std::map<std::string, int> characterNameSuffixes;
  std::map<std::string, std::unique_ptr<ColorTable>> ColorPalettes;
  std::unique_ptr<ColorTable> Colors;
  std::unique_ptr<TCharacters> chars;
  std::string defaultCharacters = "Standard Art Symbole";
  std::filesystem::path CharactersPath;
  std::filesystem::path PalettesPath;
  std::string PatternsPath;

 private:
  std::string ffilename;
  std::string fcolorsname;
};

}  // namespace moraveen
