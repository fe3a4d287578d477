#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace moraveen {

class TStitch;

// Sets the document's CharactersPath to `folder`, empties its symbol-set library and reads every
// *.chr file of the folder into it, in file-name order. A missing folder leaves it empty.
void LoadCharacterSets(TStitch& document, const std::filesystem::path& folder);

// Reads one symbol-set file into the library. A name already taken becomes "Name (1)",
// "Name (2)", ... Throws Error when the file cannot be read or a code lies outside 0..65535,
// and ConvertError for a code line that is not an integer; both name the file and the line.
void LoadCharacterSetFile(TStitch& document, const std::filesystem::path& file);

// The same for the decoded lines of a symbol-set file already in memory; `fileName` becomes the
// set's fileName and starts the range error's message.
void LoadCharacterSetLines(TStitch& document, const std::vector<std::string>& lines,
                           const std::string& fileName);

}  // namespace moraveen
