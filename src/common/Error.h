#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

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

// Bytes that a file's reader refuses, at a known place: "<file>: <field>: <problem> (offset 0x24)".
class UnreadableContent : public Error {
 public:
  UnreadableContent(const std::string& file, std::string_view field, std::string_view problem,
                    std::size_t offset);
  // The file as the reader named it.
  const std::string& File() const { return file_; }
  // What the reader found, without the file's name: "<field>: <problem> (offset 0x24)".
  const std::string& Detail() const { return detail_; }

 private:
  UnreadableContent(std::string file, std::string detail);
  std::string file_;
  std::string detail_;
};

// The place of a line in a library file, for messages: "<file>, line <number>" (from 1).
inline std::string LineOf(const std::string& fileName, std::size_t index) {
  return fileName + ", line " + std::to_string(index + 1);
}

}  // namespace moraveen
