#include "cli/Commands.h"

namespace moraveen::cli {

LibraryFolders LibraryOptions::Resolve() const {
  LibraryFolders folders = DefaultLibraryFolders();
  if (palettes) folders.palettes = *palettes;
  if (symbols) folders.characters = *symbols;
  return folders;
}

}  // namespace moraveen::cli
