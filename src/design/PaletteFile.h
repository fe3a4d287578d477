#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace moraveen {

class TStitch;

// Sets the document's PalettesPath to `folder`, empties its palette library and reads every
// *.ctb file of the folder into it, in file-name order. A missing folder leaves it empty.
void LoadPalettes(TStitch& document, const std::filesystem::path& folder);

// Reads one palette file and adds its palette to the library unless a palette of the same name
// is already there. Throws Error when the file cannot be read and ConvertError, naming the file
// and line, for a colour number that is not an integer.
void LoadPaletteFile(TStitch& document, const std::filesystem::path& file);

// The same for the decoded lines of a palette file already in memory; `fileName` places errors.
void LoadPaletteLines(TStitch& document, const std::vector<std::string>& lines, const std::string& fileName);

}  // namespace moraveen
