#pragma once

// Where Convert's save dialog starts: in the folder last written to, with the format last chosen.

#include <filesystem>

namespace moraveen {

class TOptionsFile;
struct EmbFormat;
struct FileDialogOptions;

// Proposes the design's name in the last output folder (the design's own folder before the first
// conversion or when that folder is gone) and selects the last format.
void PrepareConvertDialog(FileDialogOptions& dialog, const TOptionsFile& options,
                          const std::filesystem::path& design);
void RememberConvertOutput(TOptionsFile& options, const std::filesystem::path& written);
// The format last written, else the first of the table: the one the window sews for and reports.
const EmbFormat& ChosenFormat(const TOptionsFile& options);

}  // namespace moraveen
