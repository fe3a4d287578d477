#pragma once

#include <CLI/CLI.hpp>

namespace moraveen::cli {

// An option naming a folder that exists. CLI11's own check makes a path of the narrow name, which
// Windows does not read as UTF-8, so folders named in other languages were missing; this one reads
// the name as UTF-8 like the rest of the program.
CLI::Validator ExistingFolder();

}  // namespace moraveen::cli
