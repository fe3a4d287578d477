#pragma once

#include <ostream>
#include <string>

namespace moraveen::cli {

inline void ReportFailure(std::ostream& err, const std::string& file, const std::string& message) {
  err << "moraveen-cli: " << file << ": " << message << '\n';
}

}  // namespace moraveen::cli
