/*
 * Builds the palette library of a document. Each palette file gives a name from its first two
 * lines and colour rows from the rest, and the rows become one ColorTable keyed by opaque colour.
 */
#include "design/PaletteFile.h"

#include <memory>
#include <string>
#include <vector>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/TextCodec.h"
#include "design/FieldSplitter.h"
#include "design/LibraryFolders.h"
#include "design/LibraryText.h"
#include "design/TStitch.h"

namespace moraveen {
namespace {

// "###Cotton" with ";$V2" below it is the palette "Cotton v2".
std::string PaletteName(const std::vector<std::string>& lines) {
  std::string name(DropLeadingChars(lines.empty() ? std::string_view() : lines[0], 3));
  if (lines.size() > 1 && lines[1].find(";$V") != std::string::npos) {
    name += " v";
    name += DropLeadingChars(lines[1], 3);
  }
  return name;
}

// Channels keep their low 8 bits: 256 is 0 and -1 is 255.
TAlphaColor ColorKey(std::int32_t red, std::int32_t green, std::int32_t blue) {
  return 0xFF000000u | (static_cast<TAlphaColor>(red & 0xFF) << 16) |
         (static_cast<TAlphaColor>(green & 0xFF) << 8) | static_cast<TAlphaColor>(blue & 0xFF);
}

}  // namespace

void LoadPalettes(TStitch& document, const std::filesystem::path& folder) {
  document.PalettesPath = folder;
  // The library is emptied first, so reloading from another folder keeps no palettes from the old
  // one.
  document.ColorPalettes.clear();
  for (const auto& file : ListLibraryFiles(folder, ".ctb")) LoadPaletteFile(document, file);
}

void LoadPaletteFile(TStitch& document, const std::filesystem::path& file) {
  LoadPaletteLines(document, ReadTextLines(file), PathToUtf8(file));
}

void LoadPaletteLines(TStitch& document, const std::vector<std::string>& lines, const std::string& fileName) {
  std::string name = PaletteName(lines);
  // Files are read in name order, so the first file with a given palette name wins and later ones
  // are not even parsed.
  if (document.ColorPalettes.contains(name)) return;

  auto palette = std::make_unique<ColorTable>();
  std::int32_t lineNumber = 0;
  // lineNumber counts every line from the third on, skipped ones included, so orderID is a line
  // position.
  for (std::size_t i = 2; i < lines.size(); ++i, ++lineNumber) {
    const std::vector<std::string> fields = SplitFields(lines[i]);
    if (fields.size() != 5 && fields.size() != 6) continue;
    // Five fields: the first is both name and identifier.
    const std::size_t rgb = fields.size() - 4;
    const std::string where = LineOf(fileName, i);
    TColorInfo info;
    info.colorName = fields[0];
    info.colorID = fields[rgb - 1];
    const std::int32_t red = StrToInt(fields[rgb], where);
    const std::int32_t green = StrToInt(fields[rgb + 1], where);
    const std::int32_t blue = StrToInt(fields[rgb + 2], where);
    info.charID = StrToInt(fields[rgb + 3], where);
    info.matchColor = ColorKey(red, green, blue);
    info.orderID = lineNumber;
    // A repeated colour keeps its first row.
    palette->add(info.matchColor, std::move(info));
  }
  // Reached only when every row parsed; a ConvertError above leaves the library without this
  // palette.
  document.ColorPalettes.emplace(std::move(name), std::move(palette));
}

}  // namespace moraveen
