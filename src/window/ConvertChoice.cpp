/*
 * Turns two remembered option keys, the last output folder and the last format's extension, into a
 * save dialog's starting point. RememberConvertOutput writes them after a conversion;
 * PrepareConvertDialog and ChosenFormat read them back.
 */
#include "window/ConvertChoice.h"

#include <algorithm>
#include <system_error>

#include "common/AsciiText.h"
#include "common/FileBytes.h"
#include "formats/FormatTable.h"
#include "settings/OptionsFile.h"
#include "window/DialogSeam.h"

namespace moraveen {

namespace {

constexpr const char* LastOutputFolderKey = "lastOutputFolder";
constexpr const char* LastFormatKey = "lastFormat";

}  // namespace

void PrepareConvertDialog(FileDialogOptions& dialog, const TOptionsFile& options,
                          const std::filesystem::path& design) {
  std::filesystem::path folder = design.parent_path();
  if (const auto last = options.Text(LastOutputFolderKey)) {
    std::error_code error;
    // The error_code overload makes an unreadable or missing folder count as not a directory
    // instead of throwing, so the design's own folder stays.
    if (std::filesystem::is_directory(PathFromUtf8(*last), error)) folder = PathFromUtf8(*last);
  }
  dialog.proposedFile = PathToUtf8(folder / design.stem());

  const EmbFormat& chosen = ChosenFormat(options);
  // The filter index is the format's position in EmbFormats, taken by pointer difference, so it
  // points at the right filter only when the dialog lists its filters in that table's order.
  dialog.selectedFilter = static_cast<int>(&chosen - EmbFormats().data());
  dialog.defaultSuffix = std::string(chosen.extension.substr(1));
}

const EmbFormat& ChosenFormat(const TOptionsFile& options) {
  const auto& formats = EmbFormats();
  // The stored text is lowered and given a dot, so a stored "PES" is looked up as ".pes"; with no
  // match the table's first format is used.
  const std::string last = "." + AsciiLowered(options.Text(LastFormatKey).value_or(std::string()));
  const auto found = std::ranges::find(formats, last, &EmbFormat::extension);
  return found != formats.end() ? *found : formats.front();
}

void RememberConvertOutput(TOptionsFile& options, const std::filesystem::path& written) {
  options.SetText(LastOutputFolderKey, PathToUtf8(written.parent_path()));
  const std::string extension = PathToUtf8(written.extension());
  // A file written without an extension leaves the remembered format unchanged.
  if (!extension.empty()) options.SetText(LastFormatKey, AsciiLowered(extension.substr(1)));
}

}  // namespace moraveen
