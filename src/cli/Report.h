#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace moraveen::cli {

inline void ReportFailure(std::ostream& err, const std::string& file, const std::string& message) {
  // Errors about a file that could not be read already start with its name ("rose.pes: ..." or
  // "rose.pes is not ...").
  const bool named = message.starts_with(file + ": ") || message.starts_with(file + " ");
  err << "moraveen-cli: " << (named ? message : file + ": " + message) << '\n';
}

// What opening a design warned of; the command goes on, with its exit status.
inline void ReportWarnings(std::ostream& err, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) err << "moraveen-cli: warning: " << warning << '\n';
}

}  // namespace moraveen::cli
