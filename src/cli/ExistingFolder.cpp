/*
 * Builds a folder check for options that reads the name as UTF-8.
 */
#include "cli/ExistingFolder.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "common/FileBytes.h"

namespace moraveen::cli {

CLI::Validator ExistingFolder() {
  return CLI::Validator(
      [](std::string& name) -> std::string {
        std::error_code ec;
        // With an error code given, a failed lookup yields a status that exists reports as false,
        // so an unreadable path counts as missing instead of throwing.
        const std::filesystem::file_status status = std::filesystem::status(PathFromUtf8(name), ec);
        if (!std::filesystem::exists(status)) return "Directory does not exist: " + name;
        if (!std::filesystem::is_directory(status)) return "Directory is actually a file: " + name;
        return {};
      },
      "DIR");
}

}  // namespace moraveen::cli
