#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace moraveen {

// The regular files of `folder` whose names end with `extension` (e.g. ".ctb"), compared without
// regard to case, sorted by file name so that the result never depends on the file system.
// A missing folder has no files; a folder that exists but cannot be listed throws Error.
std::vector<std::filesystem::path> ListLibraryFiles(const std::filesystem::path& folder,
                                                    std::string_view extension);

}  // namespace moraveen
