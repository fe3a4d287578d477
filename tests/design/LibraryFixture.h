/*
 * Test base that gives each test its own temporary palette and character folders, helpers that
 * write files into them, and Load, which builds a TStitch from whatever the folders hold when it
 * is called.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "design/TStitch.h"
#include "support/TempFolder.h"

namespace moraveen::test {

// Palette and symbol-set folders of our own, filled per test, and a document built from them.
class LibraryFixture : public ::testing::Test {
 protected:
  LibraryFixture() {
    std::filesystem::create_directories(folders.palettes);
    std::filesystem::create_directories(folders.characters);
  }

  std::filesystem::path Palette(const std::string& name, std::string_view text) {
    return Write(folders.palettes / name, text);
  }
  std::filesystem::path Symbols(const std::string& name, std::string_view text) {
    return Write(folders.characters / name, text);
  }
  std::unique_ptr<TStitch> Load() { return std::make_unique<TStitch>(folders); }

  // temp is declared before folders so it already exists when folders is built from its path;
  // swapping the two would read an unconstructed member.
  TempFolder temp;
  LibraryFolders folders{temp.path() / "Palettes", temp.path() / "Characters"};

 private:
  // Binary mode writes the text byte for byte, so CRLF endings and non-UTF-8 bytes reach the
  // parser unchanged; the returned path lets tests quote it in expected messages.
  static std::filesystem::path Write(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return file;
  }
};

}  // namespace moraveen::test
