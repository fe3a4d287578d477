#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "settings/OptionsFile.h"
#include "settings/uTargetCore.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(OptionsFile, ValuesSurviveASaveAndUnknownKeysAreKept) {
  test::TempFolder folder;
  const fs::path file = folder.path() / "Options.json";
  std::ofstream(file) << R"({"fromANewerBuild":{"a":[1,2]},"hoopWidthMm":"wrong type"})";

  TOptionsFile options(file);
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
  EXPECT_NE(ReadAll(file).find(R"("fromANewerBuild")"), std::string::npos);
}

TEST(OptionsFile, ABrokenOrMissingFileReadsAsNoOptions) {
  test::TempFolder folder;
  for (const std::string text : {"", "{not json", "[1,2]", "\"text\""}) {
    const fs::path file = folder.path() / "Options.json";
    std::ofstream(file, std::ios::trunc) << text;
    const TOptionsFile options(file);
    EXPECT_FALSE(options.Switch("rotateToFit").has_value()) << text;
  }
  EXPECT_TRUE(TOptionsFile(folder.path() / "missing.json").TextList("recentFiles").empty());
}

// The options live in their own file: the settings file keeps exactly its five keys.
TEST(OptionsFile, SavingOptionsLeavesTheSettingsFileAlone) {
  test::TempFolder folder;
  test::RecordingHost host;
  TSettingsStore store(host, folder.path());
  ASSERT_TRUE(store.Start());
  store.SaveSettings();
  const std::string settingsBefore = ReadAll(store.SettingsFileName());

  TOptionsFile options(OptionsFileName(folder.path()));
  EXPECT_EQ(options.FileName().parent_path(), store.SettingsFileName().parent_path());
  options.SetNumber("hoopHeightMm", 300);
  options.Save();
  EXPECT_EQ(ReadAll(store.SettingsFileName()), settingsBefore);
}

}  // namespace
}  // namespace moraveen
