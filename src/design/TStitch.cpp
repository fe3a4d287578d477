#include "design/TStitch.h"

#include "design/CharacterSetFile.h"
#include "design/PaletteFile.h"
#include "design/TCharacters.h"

namespace moraveen {

// The members' initialisers set the defaults (comment list, default symbol set) before the body reads the
// libraries; if a library file is bad, the error leaves the constructor and nothing of the document survives.
TStitch::TStitch(const LibraryFolders& folders) {
  LoadPalettes(*this, folders.palettes);
  LoadCharacterSets(*this, folders.characters);
}

TStitch::~TStitch() = default;

}  // namespace moraveen
