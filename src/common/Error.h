#pragma once

#include <stdexcept>
#include <string>

namespace moraveen {

// The program's one error type: a readable message for the user. Commands raise it and the
// window (or the command line) reports it; nothing in the core swallows it.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A numeric field of a library file that is not an integer: "'<text>' is not a valid integer
// value", after "<where>: " when the place is known (e.g. "Cotton.ctb, line 12").
class ConvertError : public Error {
 public:
  explicit ConvertError(const std::string& text, const std::string& where = {})
      : Error((where.empty() ? std::string() : where + ": ") + "'" + text +
              "' is not a valid integer value") {}
};

// The place of a line in a library file, for messages: "<file>, line <number>" (from 1).
inline std::string LineOf(const std::string& fileName, std::size_t index) {
  return fileName + ", line " + std::to_string(index + 1);
}

}  // namespace moraveen
