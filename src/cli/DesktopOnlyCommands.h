#pragma once

// A build without the picture layer (the Windows one) still knows the commands that draw
// pictures, so that they say what they need instead of being unknown commands.

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <vector>

namespace moraveen::cli {

// preview, simulate and sheet, each taking any arguments.
std::vector<CLI::App*> AddDesktopOnlyCommands(CLI::App& app);

// Says that `command` needs the desktop build; returns the usage-error status, 2.
int RefuseDesktopOnly(const CLI::App& command, std::ostream& err);

}  // namespace moraveen::cli
