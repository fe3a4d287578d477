#pragma once

// What the window needs to know about embroidery files: how the open dialog offers them beside
// designs, and why nothing was written.

#include <string>
#include <vector>

namespace moraveen {

// Designs first (the default), then every embroidery file the program reads, then each format.
std::vector<std::string> OpenDialogFilters();

// Why nothing was written to a file whose extension no writer takes.
std::string NothingWrittenMessage(const std::string& fileName);

}  // namespace moraveen
