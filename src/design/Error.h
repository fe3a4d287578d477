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

// A numeric field of a library file that is not an integer. The message is fixed:
// "'<text>' is not a valid integer value".
class ConvertError : public Error {
 public:
  explicit ConvertError(const std::string& text)
      : Error("'" + text + "' is not a valid integer value") {}
};

}  // namespace moraveen
