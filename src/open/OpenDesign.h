#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/DesignReader.h"
#include "design/TCharacters.h"
#include "design/TStitch.h"
#include "design/UTypes.h"
#include "design/xkvFile.h"

namespace moraveen {

// The preview picture of one open, drawn by the picture layer. The picture lives from
// CreatePreview to ReleasePreview.
class IPreviewPictures {
 public:
  virtual ~IPreviewPictures() = default;
  // A picture of width x height pixels, all 0.
  virtual void CreatePreview(const xkvFile& design) = 0;
  // Full stitches, doubled to two pixels per cell, back stitches, quarter stitches.
  virtual void DrawPreview(const xkvFile& design) = 0;
  // Hands the finished picture to the window's image.
  virtual void ShowPreview() = 0;
  virtual void ReleasePreview() = 0;
};

// The opened design and the road that replaces it: document, file content, colour list.
class DesignSession {
 public:
  // `pictures` may be null (no preview); an empty `glyphs` leaves symbol bitmaps transparent.
  DesignSession(LibraryFolders folders, IPreviewPictures* pictures, GlyphRenderer glyphs);
  ~DesignSession();
  DesignSession(const DesignSession&) = delete;
  DesignSession& operator=(const DesignSession&) = delete;

  // Opens a design chosen by the user. The new document, design file, colour list and preview are
  // built out of sight and replace the open ones only when every step succeeded: a failed open
  // throws and leaves the open design (or none) and its preview as they were. The caller shows
  // what it opened.
  void OpenDesignFile(const std::string& fileName, const std::string& folder);

  TStitch* CurrentDesign() { return currentDesign_.get(); }
  const TStitch* CurrentDesign() const { return currentDesign_.get(); }
  const xkvFile* CurrentDesignFile() const { return currentDesignFile_.get(); }
  // Shared with work that outlives an open of another design (the window sews off its thread).
  std::shared_ptr<const xkvFile> SharedDesignFile() const { return currentDesignFile_; }
  std::shared_ptr<const std::vector<TColorSymbols>> SharedColorSymbolList() const { return colorSymbolList_; }
  // The file the open design was read from, as the open was given it; empty when none is open.
  const std::string& OpenedFileName() const { return openedFileName_; }
  // What reading the open design warned of (a file that ends inside its grid), one message each;
  // empty when nothing did or none is open.
  const DesignWarnings& Warnings() const { return warnings_; }
  const std::vector<TColorSymbols>* ColorSymbolList() const { return colorSymbolList_.get(); }

  // Frees in the shutdown order: CurrentDesign, ColorSymbolList, CurrentDesignFile.
  void Release();

 private:
  LibraryFolders folders_;
  IPreviewPictures* pictures_;
  GlyphRenderer glyphs_;
  std::unique_ptr<TStitch> currentDesign_;
  std::shared_ptr<std::vector<TColorSymbols>> colorSymbolList_;
  std::shared_ptr<xkvFile> currentDesignFile_;
  std::string openedFileName_;
  DesignWarnings warnings_;
};

// The design's name as the document keeps it: the extension replaced by (or extended with) ".xkv".
std::string DesignDocumentName(const std::string& fileName);

// The steps of an open, in the order OpenDesignFile runs them.

// Background, palette name, draw colour, and the colour table keyed by screen colour: the file's
// colours as DesignColorTable keeps them.
void BuildColorTable(TStitch& design, const xkvFile& file);
// Appends the colours of the design's palette that the table lacks, in the palette's order; an
// unknown palette is registered as a copy of the design's own colours.
void MergePaletteColors(TStitch& design, const xkvFile& file);
// The active symbol set and its font. Throws Error when neither the design's set nor the default
// set is in the library.
void SelectSymbolSet(TStitch& design, const xkvFile& file, GlyphRenderer glyphs);

// Counts full and back stitches per colour and fills the colour list with every colour in use.
void CountColors(TStitch& design, const xkvFile& file, std::vector<TColorSymbols>& colorList);
void ResetColorCounts(TStitch& design);
// One per cell whose colour number is a colour of the file, whatever the background.
void CountFullStitches(TStitch& design, const xkvFile& file);
// One per back stitch. A colour missing from the table is added at its end, named "#RRGGBB".
void CountBackStitches(TStitch& design, const xkvFile& file);
void FillColorList(TStitch& design, std::vector<TColorSymbols>& colorList);
// Draws the colour's symbol bitmap and appends its row unless the list has one.
void AddColorSymbol(TStitch& design, std::vector<TColorSymbols>& colorList, TAlphaColor color);

// The full and back stitches of an opened document, as CountColors counted them.
struct StitchCounts {
  std::int64_t full = 0;
  std::int64_t back = 0;
};
StitchCounts CountedStitches(const TStitch& design);

}  // namespace moraveen
