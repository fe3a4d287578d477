#include "design/TStitch.h"

#include "design/CharacterSetFile.h"
#include "design/DesignView.h"
#include "design/PaletteFile.h"
#include "design/TCharacters.h"

namespace moraveen {

// The members' initialisers set the defaults (comment list, default symbol set) before the body reads the
// libraries; if a library file is bad, the error leaves the constructor and nothing of the document survives.
TStitch::TStitch(const LibraryFolders& folders, IDesignView* view) : view_(view) {
  LoadPalettes(*this, folders.palettes);
  LoadCharacterSets(*this, folders.characters);
}

TStitch::~TStitch() = default;

void TStitch::SetFilename(const std::string& name) {
  ffilename = name;
  if (view_) view_->SetCaption("Moraveen  " + name);
}

void TStitch::SetColorsname(const std::string& name) {
  fcolorsname = name;
  if (view_) view_->SetPaletteName(name);
}

void TStitch::AttachView(IDesignView* view) {
  view_ = view;
  SetFilename(ffilename);
  SetColorsname(fcolorsname);
}

}  // namespace moraveen
