/*
 * Tests TOptionsFile, a JSON store of option values kept at a given path. Its typed getters return
 * an empty optional for a missing or wrongly typed key, and Save writes the values out while
 * keeping keys it does not know. An unreadable file is reported through Problem and kept as
 * Options.json.bad, and the next Save replaces it with valid JSON; a missing file is not a
 * problem. The last test checks that the options file sits beside the settings store's file and
 * leaves it untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings/OptionsFile.h"
#include "settings/uTargetCore.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

namespace fs = std::filesystem;

// Reads the file in binary so comparisons see the exact bytes; a file that cannot be opened gives
// an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(OptionsFile, ValuesSurviveASaveAndUnknownKeysAreKept) {
  test::TempFolder folder;
  const fs::path file = folder.path() / "Options.json";
  // Seeds a key this code never reads, holding nested data, and a known key that holds a string
  // where a number belongs.
  std::ofstream(file) << R"({"fromANewerBuild":{"a":[1,2]},"hoopWidthMm":"wrong type"})";

  TOptionsFile options(file);
  // The wrongly typed value reads as absent, not converted.
  EXPECT_FALSE(options.Number("hoopWidthMm").has_value());
  options.SetNumber("hoopWidthMm", 200);
  options.SetSwitch("rotateToFit", true);
  options.SetText("lastFolder", "/home/ann/Désigns");
  options.SetTextList("recentFiles", {"/a.xkv", "/b.xkv"});
  options.Save();

  const TOptionsFile again(file);
  EXPECT_EQ(again.Number("hoopWidthMm"), 200.0);
  EXPECT_EQ(again.Switch("rotateToFit"), true);
  EXPECT_EQ(again.Text("lastFolder"), "/home/ann/Désigns");
  EXPECT_EQ(again.TextList("recentFiles"), (std::vector<std::string>{"/a.xkv", "/b.xkv"}));
  // Checks the raw text because the unknown key has no getter: Save must write back keys it never
  // set.
  EXPECT_NE(ReadAll(file).find(R"("fromANewerBuild")"), std::string::npos);
}

TEST(OptionsFile, AnUnreadableFileIsKeptAsBadAndNeverOverwrittenSilently) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  };
  // Each case pairs bytes the loader must refuse with a piece of the Problem text it must report.
  // The depth limit of 64 must hold both at the top level and inside an object's value, and the
  // last case's padding alone is 1 MiB.
  const std::vector<Case> cases = {
      {"empty", "", "not UTF-8 JSON"},
      {"not json", "{not json", "not UTF-8 JSON"},
      {"trailing comma", R"({"rotateToFit":true,})", "not UTF-8 JSON"},
      {"latin-1 text", "{\"lastFolder\":\"/home/ren\xE9\"}", "not UTF-8 JSON"},
      {"number past double", R"({"hoopWidthMm":1e400})", "not UTF-8 JSON"},
      {"NaN", R"({"hoopWidthMm":NaN})", "not UTF-8 JSON"},
      {"an array, not an object", "[1,2]", "not a JSON object"},
      {"nested 87,000 levels", std::string(87000, '[') + std::string(87000, ']'), "deeper than 64 levels"},
      {"nested in a key's value", "{\"window\":" + std::string(100, '{') + std::string(100, '}') + "}",
       "deeper than 64 levels"},
      {"over 1 MiB", "{\"pad\":\"" + std::string(1 << 20, 'x') + "\"}", "larger than"},
  };
  test::TempFolder folder;
  const fs::path file = folder.path() / "Options.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Truncates and writes in binary so each case starts from exactly its own bytes, including the
    // empty one.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    TOptionsFile options(file);
    EXPECT_NE(options.Problem().find(c.problem), std::string::npos) << options.Problem();
    EXPECT_NE(options.Problem().find("kept as Options.json.bad"), std::string::npos) << options.Problem();
    EXPECT_FALSE(options.Switch("rotateToFit").has_value());

    // After the copy saves, Options.json.bad must still hold the refused bytes unchanged, and the
    // new Options.json must read back with no Problem.
    TOptionsFile copy = options;  // what storing the window geometry does with the values
    copy.SetSwitch("rotateToFit", true);
    copy.Save();
    EXPECT_EQ(ReadAll(folder.path() / "Options.json.bad"), c.bytes);
    EXPECT_EQ(TOptionsFile(file).Switch("rotateToFit"), true);
    EXPECT_TRUE(TOptionsFile(file).Problem().empty());
  }
}

// A missing file reads as empty, and saving must not set anything aside as bad.
TEST(OptionsFile, AMissingFileIsNoProblemAndLeavesNothingAside) {
  test::TempFolder folder;
  TOptionsFile options(folder.path() / "Options.json");
  EXPECT_TRUE(options.Problem().empty());
  EXPECT_TRUE(options.TextList("recentFiles").empty());
  options.Save();
  EXPECT_FALSE(fs::exists(folder.path() / "Options.json.bad"));
}

// The options live in their own file: the settings file keeps exactly its five keys.
TEST(OptionsFile, SavingOptionsLeavesTheSettingsFileAlone) {
  test::TempFolder folder;
  TSettingsStore store(folder.path());
  ASSERT_NO_THROW(store.Start());
  store.SaveSettings();
  const std::string settingsBefore = ReadAll(store.SettingsFileName());

  // The options path for the folder must share a directory with the settings file, and saving
  // options must leave that file byte for byte as it was.
  TOptionsFile options(OptionsFileName(folder.path()));
  EXPECT_EQ(options.FileName().parent_path(), store.SettingsFileName().parent_path());
  options.SetNumber("hoopHeightMm", 300);
  options.Save();
  EXPECT_EQ(ReadAll(store.SettingsFileName()), settingsBefore);
}

}  // namespace
}  // namespace moraveen
