#pragma once

// File names as the user gives them: UTF-8, with '/' or '\' between folders.

#include <string>
#include <string_view>

namespace moraveen {

// Where the extension starts: the last '.' after the last '/' or '\'; npos when there is none.
inline std::size_t ExtensionStart(std::string_view fileName) {
  const std::size_t nameStart = fileName.find_last_of("/\\");
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || (nameStart != std::string_view::npos && dot < nameStart)) {
    return std::string_view::npos;
  }
  return dot;
}

// The extension with its dot (".pes"), or empty.
inline std::string ExtensionOf(std::string_view fileName) {
  const std::size_t dot = ExtensionStart(fileName);
  return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot));
}

// The extension in lower case (".pes" of "ROSE.PES"): for reading, where a file's case is not the user's
// choice.
inline std::string LowerExtensionOf(std::string_view fileName) {
  std::string extension = ExtensionOf(fileName);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

// The name without its folder and extension ("rose" of "a/rose.pes").
inline std::string BaseNameOf(std::string_view fileName) {
  const std::size_t nameStart = fileName.find_last_of("/\\");
  const std::size_t dot = ExtensionStart(fileName);
  const std::size_t first = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  return std::string(
      fileName.substr(first, dot == std::string_view::npos ? std::string_view::npos : dot - first));
}

}  // namespace moraveen
