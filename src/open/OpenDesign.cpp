/*
 * Opens a design into a DesignSession in two phases. Document, file content, colour list and
 * preview are first built in fresh local objects, then swapped into the session, so any throw
 * before the swap leaves the open design in place. LoadColors runs the colour steps in a fixed
 * order: table, palette merge, symbol set over that table, then counts. The per-colour counts left
 * in the table are what FillColorList and CountedStitches read.
 */
#include "open/OpenDesign.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "design/ChartColors.h"
#include "design/DesignReader.h"

namespace moraveen {

namespace {

// The single font name used whenever the design names any of the three art symbol fonts in
// SelectSymbolSet.
constexpr const char* kArtSymbolFont = "BrandoviaArtSymbols110";

// Marks (1) or clears (0) a symbol as used; symbols outside the set have no flag.
void SetSymbolUsed(TCharacters& chars, std::int32_t charID, std::int32_t used) {
  // IDs outside the flag vector are ignored, including the -1 that CountBackStitches gives a
  // colour added without a symbol.
  if (charID >= 0 && static_cast<std::size_t>(charID) < chars.CharsUsed.size()) {
    chars.CharsUsed[static_cast<std::size_t>(charID)] = used;
  }
}

// Releases the preview picture however the open ends once the picture exists.
class PreviewGuard {
 public:
  explicit PreviewGuard(IPreviewPictures* pictures) : pictures_(pictures) {}
  // Runs on return and on any throw after construction; with no picture layer there is nothing to
  // release.
  ~PreviewGuard() {
    if (pictures_ != nullptr) pictures_->ReleasePreview();
  }
  PreviewGuard(const PreviewGuard&) = delete;
  PreviewGuard& operator=(const PreviewGuard&) = delete;

 private:
  IPreviewPictures* pictures_;
};

// Colour table, palette, symbol set, lengths and counts; the rows are shown later, with the rest.
void LoadColors(TStitch& design, const xkvFile& file, std::vector<TColorSymbols>& colorList,
                GlyphRenderer glyphs) {
  // The order matters: BuildColorTable drops the symbol set and replaces the table,
  // SelectSymbolSet builds a new set over that table, and CountColors needs the set to mark
  // symbols used.
  BuildColorTable(design, file);
  MergePaletteColors(design, file);
  SelectSymbolSet(design, file, std::move(glyphs));
  design.chars->CharsName = file.CharsName;
  design.chars->ffontcharset = static_cast<std::uint8_t>(file.fontCharset & 0xFF);
  CountColors(design, file, colorList);
}

}  // namespace

DesignSession::DesignSession(LibraryFolders folders, IPreviewPictures* pictures, GlyphRenderer glyphs)
    : folders_(std::move(folders)), pictures_(pictures), glyphs_(std::move(glyphs)) {}

// Tearing down through Release frees the members in its order instead of the reverse declaration
// order.
DesignSession::~DesignSession() { Release(); }

void DesignSession::Release() {
  currentDesign_.reset();
  colorSymbolList_.reset();
  currentDesignFile_.reset();
  openedFileName_.clear();
  warnings_.clear();
}

void DesignSession::OpenDesignFile(const std::string& fileName, const std::string& folder) {
  // Built without the view: the window keeps showing the open design until this one replaces it.
  auto design = std::make_unique<TStitch>(folders_);
  design->PatternsPath = folder;
  design->Title.clear();
  design->comment.clear();
  // The document's own name always carries .xkv, whatever extension the opened file had; the name
  // as given is kept separately in openedFileName_.
  design->SetFilename(DesignDocumentName(fileName));
  auto file = std::make_unique<xkvFile>();
  DesignWarnings warnings = ReadDesignFile(*file, *design, fileName);

  if (pictures_ != nullptr) pictures_->CreatePreview(*file);
  // Declared after CreatePreview, so a throw from CreatePreview releases nothing; on success the
  // picture is released when the function returns, after ShowPreview.
  const PreviewGuard releasePreview(pictures_);
  if (pictures_ != nullptr) pictures_->DrawPreview(*file);

  auto colorList = std::make_unique<std::vector<TColorSymbols>>();
  // An Error from SelectSymbolSet ends the open here, discarding the new design, file and list.
  LoadColors(*design, *file, *colorList, glyphs_);
  std::string opened = fileName;

  // Nothing below throws. The old rows borrow their bitmaps from the old document, so they go first.
  colorSymbolList_ = std::move(colorList);
  currentDesign_ = std::move(design);
  currentDesignFile_ = std::move(file);
  openedFileName_ = std::move(opened);
  warnings_ = std::move(warnings);
  if (pictures_ != nullptr) pictures_->ShowPreview();
}

std::string DesignDocumentName(const std::string& fileName) {
  return fileName.substr(0, ExtensionStart(fileName)) + ".xkv";
}

void BuildColorTable(TStitch& design, const xkvFile& file) {
  design.SetColorsname(file.colorsname);
  // The active symbol set reads the table it was made for; it must not outlive it.
  design.chars.reset();
  design.Colors = std::make_unique<ColorTable>(DesignColorTable(file));
}

void MergePaletteColors(TStitch& design, const xkvFile& file) {
  design.SetColorsname(file.colorsname);
  ColorTable& table = *design.Colors;
  const auto palette = design.ColorPalettes.find(file.colorsname);
  // An unknown palette is registered as a copy of the table just built, so a later design with the
  // same palette name merges these colours.
  if (palette == design.ColorPalettes.end()) {
    design.ColorPalettes.emplace(file.colorsname, std::make_unique<ColorTable>(table));
    return;
  }
  // A known palette's colours are offered one by one to the table's add, in the palette's order.
  for (const auto& [color, info] : *palette->second) table.add(color, info);
}

void SelectSymbolSet(TStitch& design, const xkvFile& file, GlyphRenderer glyphs) {
  // Either standard set name means the library's default set; any other name is looked up as given
  // and falls back to the default when absent.
  const bool standardSet = EqualsIgnoringCase(file.CharsName, "Standard Art Symbole") ||
                           EqualsIgnoringCase(file.CharsName, "Standard Symbole");
  auto set = design.characters.find(standardSet ? design.defaultCharacters : file.CharsName);
  if (set == design.characters.end()) set = design.characters.find(design.defaultCharacters);
  if (set == design.characters.end()) {
    throw Error("Symbol set \"" + design.defaultCharacters + "\" is missing: no symbol-set file in " +
                PathToUtf8(design.CharactersPath) + " carries that name");
  }
  design.chars = std::make_unique<TCharacters>(set->second.characters, *design.Colors, std::move(glyphs));
  design.SetColorsname(file.colorsname);

  const bool artSymbolFont = EqualsIgnoringCase(file.fontname, "BrandoviaStitchSymbols") ||
                             EqualsIgnoringCase(file.fontname, "BrandoviaArtSymbols110") ||
                             EqualsIgnoringCase(file.fontname, "BrandoviaArtSymbols");
  // Any of the three names, in any case, becomes kArtSymbolFont; any other font name is kept as
  // the file gives it.
  design.chars->SetFontName(artSymbolFont ? std::string(kArtSymbolFont) : file.fontname);
}

void CountColors(TStitch& design, const xkvFile& file, std::vector<TColorSymbols>& colorList) {
  // The counters accumulate with +=, so the reset runs first; back stitches may add colours that
  // FillColorList must then see.
  ResetColorCounts(design);
  CountFullStitches(design, file);
  CountBackStitches(design, file);
  FillColorList(design, colorList);
}

void ResetColorCounts(TStitch& design) {
  design.usedColors = 0;
  design.chars->clearCharsused();
  for (auto& [color, info] : *design.Colors) {
    info.colorCount = 0;
    info.quarterStitchesCount = 0;
    info.backStitchesCount = 0;
    SetSymbolUsed(*design.chars, info.charID, 0);
  }
}

void CountFullStitches(TStitch& design, const xkvFile& file) {
  // Tally per colour number first: one table look-up per colour instead of one per cell.
  std::vector<std::int32_t> cellsPerNumber(file.Colors.size(), 0);
  for (const std::int16_t number : file.Pixels.cells()) {
    if (number >= 0 && static_cast<std::size_t>(number) < cellsPerNumber.size()) {
      ++cellsPerNumber[static_cast<std::size_t>(number)];
    }
  }
  for (std::size_t number = 0; number < cellsPerNumber.size(); ++number) {
    if (cellsPerNumber[number] == 0) continue;
    if (TColorInfo* entry = design.Colors->find(file.Colors[number].matchColor)) {
      entry->colorCount += cellsPerNumber[number];
      SetSymbolUsed(*design.chars, entry->charID, 1);
    }
  }
}

void CountBackStitches(TStitch& design, const xkvFile& file) {
  ColorTable& table = *design.Colors;
  for (const TBackStitch& stitch : file.BackStitches) {
    TColorInfo* entry = table.find(stitch.Color);
    if (entry == nullptr) {
      // A thread colour that the design's colour list lacks still belongs to the design.
      TColorInfo added;
      added.colorName = ColorHexName(stitch.Color);
      added.matchColor = stitch.Color;
      added.charID = -1;
      table.add(stitch.Color, added);
      // Looked up again so the counts land on the table's stored entry rather than on the local
      // `added`.
      entry = table.find(stitch.Color);
    }
    // colorCount includes back stitches; CountedStitches subtracts backStitchesCount to get the
    // full stitches.
    entry->colorCount += 1;
    entry->backStitchesCount += 1;
    SetSymbolUsed(*design.chars, entry->charID, 1);
  }
}

void FillColorList(TStitch& design, std::vector<TColorSymbols>& colorList) {
  for (const auto& [color, info] : *design.Colors) {
    // Colours with no stitches, such as palette colours the design never uses, get no row and are
    // not counted in usedColors.
    if (info.colorCount < 1) continue;
    SetSymbolUsed(*design.chars, info.charID, 1);
    AddColorSymbol(design, colorList, color);
    ++design.usedColors;
  }
}

void AddColorSymbol(TStitch& design, std::vector<TColorSymbols>& colorList, TAlphaColor color) {
  TCharacters& chars = *design.chars;
  for (auto& [variant, bitmaps] : chars.dic) {
    try {
      // A variant whose drawing throws keeps what it had for this colour, since the bitmap is
      // drawn before the entry is assigned.
      bitmaps[color] = chars.CharToBitmap(color, variant);
    } catch (const Error&) {
      // A colour the table lacks has no bitmap; the other variants still get theirs.
    }
  }
  const auto& variantZero = chars.dic[0];
  const auto drawn = variantZero.find(color);
  // The row points at variant 0's bitmap, or at none when that variant has no drawing for this
  // colour.
  const SymbolBitmap* bitmap = drawn == variantZero.end() ? nullptr : drawn->second.get();

  // A row of this colour borrowed the bitmap just replaced: point it at the new one.
  const auto present = std::ranges::find(colorList, color, &TColorSymbols::Color);
  if (present != colorList.end()) {
    present->SymbolBitmap = bitmap;
    return;
  }
  const TColorInfo* info = design.Colors->find(color);
  if (info == nullptr) return;
  colorList.push_back({color, chars.SymbolAt(info->charID).value_or(u' '), bitmap});
}

StitchCounts CountedStitches(const TStitch& design) {
  StitchCounts counts;
  if (!design.Colors) return counts;
  for (const auto& [color, info] : *design.Colors) {
    // Example: a colour with colorCount 10 and backStitchesCount 4 adds 6 full and 4 back
    // stitches.
    counts.full += info.colorCount - info.backStitchesCount;
    counts.back += info.backStitchesCount;
  }
  return counts;
}

}  // namespace moraveen
