/*
 * Starts from the default library folders and replaces only those named on the command line,
 * reading the names as UTF-8.
 */
#include "cli/Commands.h"
#include "common/FileBytes.h"

namespace moraveen::cli {

LibraryFolders LibraryOptions::Resolve() const {
  LibraryFolders folders = DefaultLibraryFolders();
  if (palettes) folders.palettes = PathFromUtf8(*palettes);
  if (symbols) folders.characters = PathFromUtf8(*symbols);
  return folders;
}

}  // namespace moraveen::cli
