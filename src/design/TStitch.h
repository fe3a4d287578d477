#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "design/UTypes.h"

namespace moraveen {

class IDesignView;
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
  // nothing of the document survives. The view (may be null) receives the caption and palette name.
  explicit TStitch(const LibraryFolders& folders, IDesignView* view = nullptr);
  ~TStitch();
  TStitch(const TStitch&) = delete;
  TStitch& operator=(const TStitch&) = delete;

  const std::string& filename() const { return ffilename; }
  // Also sets the window caption to "Moraveen  " + name.
  void SetFilename(const std::string& name);
  const std::string& colorsname() const { return fcolorsname; }
  // Also shows the name in the window's palette label.
  void SetColorsname(const std::string& name);
  // From now on the view shows the caption and palette name, starting with the present ones: a
  // document built out of sight shows itself once it has replaced the open one.
  void AttachView(IDesignView* view);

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
  IDesignView* view_ = nullptr;
};

}  // namespace moraveen
