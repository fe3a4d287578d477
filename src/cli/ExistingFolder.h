#pragma once

#include <CLI/CLI.hpp>

namespace moraveen::cli {

// An option naming a folder that exists. CLI11's own check reads the name in the ANSI code page
// on Windows, which cannot carry every file name; this one reads it as UTF-8 like the program.
CLI::Validator ExistingFolder();

}  // namespace moraveen::cli
