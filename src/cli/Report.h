#pragma once

#include <ostream>
#include <string>

namespace moraveen::cli {

inline void ReportFailure(std::ostream& err, const std::string& file, const std::string& message) {
  // Errors about a file that could not be read already start with its name.
  const std::string prefix = file + ": ";
  err << "moraveen-cli: " << (message.starts_with(prefix) ? message : prefix + message) << '\n';
}

}  // namespace moraveen::cli
