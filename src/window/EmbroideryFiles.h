#pragma once

// What the window needs to know about embroidery files: which names are one, and how the open
// dialog offers them beside designs.

#include <string>
#include <vector>

namespace moraveen {

// A file the program reads as embroidery rather than as a design, by the rule every command uses
// (EmbroideryFormatOf): a file that lacks its format's signature is a design saved under an
// embroidery name and opens as one. A file that cannot be read is left to the reader, which says why.
bool IsEmbroideryFile(const std::string& fileName);

// Designs first (the default), then every embroidery file the program reads, then each format.
std::vector<std::string> OpenDialogFilters();

// Why nothing was written to a file whose extension no writer takes.
std::string NothingWrittenMessage(const std::string& fileName);

}  // namespace moraveen
