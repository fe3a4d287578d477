/*
 * Tests the store that keeps five embroidery conversion values in a JSON file at
 * <root>/Moraveen/Config.cfg, along with the free functions that read, write and locate that file.
 * Each fixture test gets a fresh folder under the system temporary directory and builds a
 * TSettingsStore on it. Each test calls Start to load or create the file, then SaveSettings and
 * Release as it needs. Start reads leniently: if it cannot parse a file, it empties it and uses
 * the defaults. ReadSettingsFileStrictly instead throws an Error naming the file and key for
 * anything but a well-typed object. Numbers are written to fifteen significant digits and must
 * read back as the very same float.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "settings/uTargetCore.h"
#ifndef _WIN32
#include "support/FileSizeLimit.h"
#include "support/OtherUser.h"
#endif
#include "support/ScopedEnv.h"

namespace moraveen {
namespace {

namespace fs = std::filesystem;

// These are the exact bytes written for the defaults, compared byte for byte: no spaces, keys
// spelled as shown, and 0.3f widened and printed to fifteen significant digits as
// 0.300000011920929, so the float's stored value shows rather than 0.3.
constexpr const char* kDefaultDocument =
    R"({"threadThik":0.300000011920929,"widthofCrosses":3,"heightofCrosses":3,"writeBackStitches":false,"stitchLikeCross":false})";

using test::ScopedEnv;

// Reads in binary so no newline translation changes the bytes; a file that cannot be opened reads
// as an empty string rather than throwing.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of the statement, so the bytes are on
  // disk before the store opens the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Values {
  float thread, width, height;
  bool backStitches, likeCross;
};

// Plain EXPECT_EQ on floats, with no tolerance: a value that went through the file must come back
// as the identical float, e.g. 0.400000005960464 must parse to exactly 0.4f.
void ExpectValues(const TTargetSettings& s, const Values& v) {
  EXPECT_EQ(s.ThreadThik(), v.thread);
  EXPECT_EQ(s.WidthOfCrosses(), v.width);
  EXPECT_EQ(s.HeightOfCrosses(), v.height);
  EXPECT_EQ(s.WriteBackStitches(), v.backStitches);
  EXPECT_EQ(s.StitchLikeCross(), v.likeCross);
}

constexpr Values kDefaults{0.3f, 3, 3, false, false};

// What a start that fails says; the window shows it and closes.
std::string StartError(TSettingsStore& store) {
  // An Error from Start becomes its message and success becomes "started", so one EXPECT_EQ shows
  // either outcome; other exception types pass through.
  try {
    store.Start();
  } catch (const Error& error) {
    return error.what();
  }
  return "started";
}

class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // A random suffix keeps concurrent runs apart, and the store is pointed at this root rather
    // than at the user's real configuration folder.
    root = fs::temp_directory_path() / ("moraveen-settings-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(root, ignored);
  }
  fs::path ConfigFile() const { return root / "Moraveen" / "Config.cfg"; }
  void WriteConfig(const std::string& bytes) const {
    // The Moraveen folder is made first because an ofstream does not create missing folders.
    fs::create_directories(ConfigFile().parent_path());
    WriteAll(ConfigFile(), bytes);
  }

  fs::path root;
};

// On a first start the file is created empty and the defaults live only in memory until
// SaveSettings writes them. After Release the store holds no settings, so a later save must write
// nothing, which the removed file proves.
TEST_F(SettingsStoreTest, FirstStartLeavesAnEmptyFileAndSavesTheDefaultsAtShutdown) {
  TSettingsStore store(root);
  ASSERT_NO_THROW(store.Start());
  EXPECT_EQ(store.SettingsFileName(), ConfigFile());
  ASSERT_TRUE(fs::exists(ConfigFile()));
  EXPECT_EQ(fs::file_size(ConfigFile()), 0u);
  ExpectValues(*store.TargetSettings(), kDefaults);

  store.SaveSettings();
  EXPECT_EQ(ReadAll(ConfigFile()), kDefaultDocument);

  store.Release();
  fs::remove(ConfigFile());
  store.SaveSettings();
  EXPECT_FALSE(fs::exists(ConfigFile())) << "the second save at shutdown finds no settings";
}

TEST(DefaultTargetSettings, WritesTheDefaultDocument) {
  EXPECT_EQ(SettingsToJson(DefaultTargetSettings()), kDefaultDocument);
}

TEST_F(SettingsStoreTest, ChangedValuesRoundTripThroughTheFile) {
  TSettingsStore store(root);
  ASSERT_NO_THROW(store.Start());
  store.TargetSettings()->SetThreadThik(0.4f);
  store.TargetSettings()->SetWidthOfCrosses(3.1f);
  store.TargetSettings()->SetWriteBackStitches(true);
  store.SaveSettings();
  // 3.1f has no exact binary form, so it is written as 3.09999990463257, and 0.4f as
  // 0.400000005960464; heightofCrosses keeps its default 3.
  EXPECT_EQ(ReadAll(ConfigFile()),
            R"({"threadThik":0.400000005960464,"widthofCrosses":3.09999990463257,"heightofCrosses":3,)"
            R"("writeBackStitches":true,"stitchLikeCross":false})");

  // A fresh store on the same root parses the saved file, so each changed value must survive the
  // write and the read exactly.
  TSettingsStore next(root);
  ASSERT_NO_THROW(next.Start());
  ExpectValues(*next.TargetSettings(), {0.4f, 3.1f, 3, true, false});
}

// ASCII text as UTF-16 after the given byte-order mark.
std::string Utf16(const std::string& mark, const std::string& ascii, bool bigEndian) {
  std::string bytes = mark;
  for (char c : ascii) {
    // Brace initialisation keeps the zero byte, which a const char* constructor would take as the
    // end; e.g. '{' becomes '{' then a zero byte little-endian, and the reverse big-endian.
    bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return bytes;
}

// SettingsFallBack leaves expected empty because it always expects kDefaults.
struct LoadCase {
  const char* name;
  std::string bytes;
  Values expected;
};

class SettingsLoadRules : public SettingsStoreTest, public testing::WithParamInterface<LoadCase> {};

// The file must also be byte-for-byte unchanged after loading, even with UTF-16, a byte-order mark
// or unknown members, so a lenient load does not rewrite a file it could read.
TEST_P(SettingsLoadRules, ReadsTheFileLeniently) {
  WriteConfig(GetParam().bytes);
  TSettingsStore store(root);
  ASSERT_NO_THROW(store.Start());
  ExpectValues(*store.TargetSettings(), GetParam().expected);
  EXPECT_EQ(ReadAll(ConfigFile()), GetParam().bytes) << "loading leaves a good file alone";
}

// In these cases, missing members load as zero, not as defaults, and keys match in any case with
// the last duplicate winning. A string member counts only if it holds a number with a decimal
// point; otherwise it is zero. UTF-8 and UTF-16 marks are honoured, and unmarked bytes outside
// ASCII do not stop the load.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLoadRules,
    testing::Values(
        LoadCase{"default_document", kDefaultDocument, kDefaults},
        LoadCase{"empty_object_gives_zeros_not_defaults", "{}", {0, 0, 0, false, false}},
        LoadCase{"keys_match_without_case", R"({"WIDTHOFCROSSES":2.5})", {0, 2.5f, 0, false, false}},
        LoadCase{"unknown_member_ignored", R"({"version":7,"heightofCrosses":4})", {0, 0, 4, false, false}},
        LoadCase{"number_in_a_string", R"({"widthofCrosses":"4.5"})", {0, 4.5f, 0, false, false}},
        LoadCase{"letters_in_a_string_give_zero",
                 R"({"widthofCrosses":"abc","heightofCrosses":2})",
                 {0, 0, 2, false, false}},
        LoadCase{"decimal_comma_is_no_number", R"({"widthofCrosses":"4,5"})", {0, 0, 0, false, false}},
        LoadCase{"saved_float_reads_back_exactly",
                 R"({"threadThik":0.400000005960464})",
                 {0.4f, 0, 0, false, false}},
        LoadCase{"switches", R"({"writeBackStitches":true,"stitchLikeCross":true})", {0, 0, 0, true, true}},
        LoadCase{"later_member_wins", R"({"threadthik":1,"THREADTHIK":2})", {2, 0, 0, false, false}},
        LoadCase{"utf8_byte_order_mark", "\xEF\xBB\xBF{\"threadThik\":0.5}", {0.5f, 0, 0, false, false}},
        LoadCase{"utf16_little_endian",
                 Utf16("\xFF\xFE", R"({"widthofCrosses":2})", false),
                 {0, 2, 0, false, false}},
        LoadCase{
            "utf16_big_endian", Utf16("\xFE\xFF", R"({"widthofCrosses":2})", true), {0, 2, 0, false, false}},
        LoadCase{"code_page_text_without_mark",
                 "{\"note\":\"caf\xE9\",\"threadThik\":0.5}",
                 {0.5f, 0, 0, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

class SettingsFallBack : public SettingsStoreTest, public testing::WithParamInterface<LoadCase> {};

// A broken file is truncated to zero bytes and the defaults apply, so the next start finds the
// same empty file a first start leaves.
TEST_P(SettingsFallBack, BrokenFileIsEmptiedAndTheDefaultsApply) {
  WriteConfig(GetParam().bytes);
  TSettingsStore store(root);
  ASSERT_NO_THROW(store.Start());
  ExpectValues(*store.TargetSettings(), kDefaults);
  EXPECT_EQ(fs::file_size(ConfigFile()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFallBack,
                         testing::Values(LoadCase{"empty_file", "", {}},
                                         LoadCase{"not_json", "threadThik=0.3", {}},
                                         LoadCase{"array", "[1,2]", {}}, LoadCase{"string", "\"{}\"", {}},
                                         LoadCase{"cut_short", R"({"threadThik":0.3)", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A regular file stands where the root folder should be, so creating blocker/Moraveen fails with
// ENOTDIR; the message joins text, path and errno number with CR LF pairs.
TEST_F(SettingsStoreTest, FolderThatCannotBeCreatedIsReported) {
  WriteAll(root / "blocker", "a file where a folder should be");
  TSettingsStore store(root / "blocker");
  EXPECT_EQ(StartError(store), "Can not create folder: \r\n" + (root / "blocker" / "Moraveen").string() +
                                   "\r\nError: " + std::to_string(ENOTDIR));
}

#ifndef _WIN32
// The settings file is a link owned by the test user; Start accepts it, and the save replaces the
// link itself with a regular file while the link's target keeps its bytes.
TEST_F(SettingsStoreTest, TheSettingsFileIsNeverWrittenThroughALink) {
  fs::create_directories(ConfigFile().parent_path());
  WriteAll(root / "elsewhere.cfg", "not settings");
  fs::create_symlink(root / "elsewhere.cfg", ConfigFile());
  TSettingsStore store(root);
  ASSERT_NO_THROW(store.Start());
  store.SaveSettings();
  EXPECT_FALSE(fs::is_symlink(ConfigFile()));
  EXPECT_EQ(ReadAll(ConfigFile()), kDefaultDocument);
  EXPECT_EQ(ReadAll(root / "elsewhere.cfg"), "not settings");
}

TEST_F(SettingsStoreTest, AnotherUsersLinkAsTheSettingsFileIsRefusedUntouched) {
  if (!test::CanActAsAnotherUser()) GTEST_SKIP() << "a link owned by another user can only be made as root";
  fs::create_directories(ConfigFile().parent_path());
  // The link points at a file that does not exist yet, so any write through it would make
  // victim.txt appear.
  test::PlantForeignLink(root / "victim.txt", ConfigFile());
  TSettingsStore store(root);
  EXPECT_EQ(StartError(store), "Cannot write the file \"" + ConfigFile().string() +
                                   "\": it is a symbolic link owned by " + test::ForeignUserName() +
                                   "; nothing was written");
  EXPECT_TRUE(fs::is_symlink(ConfigFile()));
  EXPECT_FALSE(fs::exists(root / "victim.txt"));
}
#endif

TEST_F(SettingsStoreTest, FileThatCannotBeCreatedIsReported) {
  fs::create_directories(ConfigFile());  // a folder in the file's place can be neither read nor replaced
  TSettingsStore store(root);
  // Opening a folder as the settings file fails with EISDIR; the message writes File with a
  // capital F and is compared verbatim.
  EXPECT_EQ(StartError(store),
            "Can not create File: \r\n" + ConfigFile().string() + "\r\nError: " + std::to_string(EISDIR));
}

#ifndef _WIN32
// The full disk is a file-size limit, which only POSIX systems have.
TEST_F(SettingsStoreTest, FailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
  WriteConfig(kDefaultDocument);
  TSettingsStore store(root);
  ASSERT_NO_THROW(store.Start());
  store.TargetSettings()->SetWidthOfCrosses(5);
  {
    const test::FileSizeLimit full(16);  // the disk fills up in the middle of the document
    // The limit lasts only for this scope; the changed document is longer than 16 bytes, so the
    // save fails part-way and must throw Error.
    EXPECT_THROW(store.SaveSettings(), Error);
  }
  // The old document is intact and the folder holds only Config.cfg, so a failed save neither
  // truncates the file nor leaves another file in the folder.
  EXPECT_EQ(ReadAll(ConfigFile()), kDefaultDocument);
  EXPECT_EQ(std::distance(fs::directory_iterator(ConfigFile().parent_path()), fs::directory_iterator()), 1)
      << "no temporary file is left behind";

  // With the limit gone the same store saves again and the width 5 set before the failure is still
  // there, so a failed save keeps the in-memory values.
  store.SaveSettings();
  ASSERT_TRUE(ReadSettingsFile(ConfigFile()).has_value());
  EXPECT_EQ(ReadSettingsFile(ConfigFile())->WidthOfCrosses(), 5);
}
#endif

// ReadSettingsFile gives an empty optional for a missing or unparsable file and, unlike Start,
// neither creates nor empties it; a good file may spell keys in another case and hold numbers as
// strings.
TEST_F(SettingsStoreTest, ReadSettingsFileHasNoSideEffects) {
  EXPECT_FALSE(ReadSettingsFile(root / "missing.cfg").has_value());
  EXPECT_FALSE(fs::exists(root / "missing.cfg"));
  WriteAll(root / "broken.cfg", "not json");
  EXPECT_FALSE(ReadSettingsFile(root / "broken.cfg").has_value());
  EXPECT_EQ(ReadAll(root / "broken.cfg"), "not json");
  WriteAll(root / "good.cfg", R"({"heightOfCrosses":"2.5"})");
  ASSERT_TRUE(ReadSettingsFile(root / "good.cfg").has_value());
  EXPECT_EQ(ReadSettingsFile(root / "good.cfg")->HeightOfCrosses(), 2.5f);
}

// A settings file the user names is read strictly: anything but one JSON object whose known
// members have the right types is an error naming the file and the key.
TEST_F(SettingsStoreTest, NamedSettingsFileIsReadStrictly) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // after the path; empty: read
  };
  // Byte offsets are 1-based: {"threadThik":0.3} is 18 bytes, so byte 19 is the second object's
  // brace and byte 20 is the slash after a space. An empty file fails at byte 1. Unlike the
  // lenient reader, a number in a string and null are errors, and the key is quoted as the file
  // spells it.
  const std::vector<Case> cases = {
      {"object",
       R"({"threadThik":0.25,"widthofCrosses":2,"HEIGHTOFCROSSES":4,"stitchLikeCross":true,"x":"y"})", ""},
      {"text after the object", R"({"threadThik":0.3} // note)",
       ": not a JSON settings object: invalid JSON at byte 20"},
      {"second object", R"({"threadThik":0.3}{})", ": not a JSON settings object: invalid JSON at byte 19"},
      {"empty file", "", ": not a JSON settings object: invalid JSON at byte 1"},
      {"array", "[1,2]", ": not a JSON settings object"},
      {"number as text", R"({"threadThik":"0.3"})", ": \"threadThik\" must be a number"},
      {"switch as number", R"({"widthofCrosses":3,"stitchLikeCross":1})",
       ": \"stitchLikeCross\" must be true or false"},
      {"size as null", R"({"HeightOfCrosses":null})", ": \"HeightOfCrosses\" must be a number"},
  };
  for (const Case& c : cases) {
    const fs::path file = root / "named.cfg";
    WriteAll(file, c.text);
    if (c.message.empty()) {
      // Here writeBackStitches is absent and reads as false, and the unknown member x is ignored.
      const TTargetSettings read = ReadSettingsFileStrictly(file);
      ExpectValues(read, {0.25f, 2, 4, false, true});
      continue;
    }
    try {
      ReadSettingsFileStrictly(file);
      // ADD_FAILURE rather than FAIL, so one case that reads wrongly does not stop the remaining
      // cases.
      ADD_FAILURE() << c.name << ": read";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), file.string() + c.message) << c.name;
    }
  }
}

// The padding is JSON whitespace, so only the size above kMaxSettingsFileBytes rejects the large
// file. /dev/zero is no regular file and never ends, and root is a folder. The lenient reader
// gives no value for all three and the strict one throws.
TEST_F(SettingsStoreTest, SettingsFilesThatAreNotRegularOrTooLargeAreNotRead) {
  const fs::path large = root / "large.cfg";
  WriteAll(large, "{\"threadThik\":0.3" + std::string(kMaxSettingsFileBytes, ' ') + "}");
  EXPECT_FALSE(ReadSettingsFile(large).has_value());
  EXPECT_FALSE(ReadSettingsFile("/dev/zero").has_value());
  EXPECT_FALSE(ReadSettingsFile(root).has_value());
  EXPECT_THROW(ReadSettingsFileStrictly(large), Error);
  EXPECT_THROW(ReadSettingsFileStrictly("/dev/zero"), Error);
  EXPECT_THROW(ReadSettingsFileStrictly(root), Error);
}

struct NumberCase {
  const char* name;
  float value;
  const char* text;
};

class SettingsNumberFormat : public testing::TestWithParam<NumberCase> {};

// Trailing zeros are dropped, so whole numbers have no decimal point, 2.5 stays 2.5, and floats
// without an exact binary form show their stored value.
TEST_P(SettingsNumberFormat, WritesFifteenSignificantDigitsWithoutTrailingZeros) {
  // A default-constructed TTargetSettings holds zeros, unlike DefaultTargetSettings, which is why
  // the other members print as 0 and false.
  TTargetSettings s;
  s.SetWidthOfCrosses(GetParam().value);
  const std::string json = SettingsToJson(s);
  EXPECT_EQ(json, std::string(R"({"threadThik":0,"widthofCrosses":)") + GetParam().text +
                      R"(,"heightofCrosses":0,"writeBackStitches":false,"stitchLikeCross":false})");
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsNumberFormat,
                         testing::Values(NumberCase{"whole_number", 3, "3"},
                                         NumberCase{"exact_half", 2.5f, "2.5"},
                                         NumberCase{"float_below_3_1", 3.1f, "3.09999990463257"},
                                         NumberCase{"float_above_0_3", 0.3f, "0.300000011920929"},
                                         NumberCase{"hundred", 100, "100"},
                                         NumberCase{"negative", -1.5f, "-1.5"}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
// APPDATA is returned as it stands whatever characters the user name holds, checked through
// PathToUtf8; with APPDATA unset the result is an empty path rather than the current folder.
TEST(DefaultAppDataFolder, IsAppDataWhateverItsName) {
  for (const char* appData : {"C:\\Users\\ann\\AppData\\Roaming", "C:\\Users\\Zoë Łukasz\\AppData\\Roaming",
                              "C:\\Users\\佐藤\\AppData\\Roaming"}) {
    ScopedEnv folder("APPDATA", appData);
    EXPECT_EQ(PathToUtf8(DefaultAppDataFolder()), appData);
  }
  ScopedEnv none("APPDATA", nullptr);
  EXPECT_EQ(DefaultAppDataFolder(), fs::path()) << "no folder rather than the current one";
}
#else
// XDG_CONFIG_HOME wins when set; set but empty, it counts as unset, and the folder falls back to
// .config under HOME.
TEST(DefaultAppDataFolder, PrefersXdgConfigHomeThenHomeConfig) {
  ScopedEnv home("HOME", "/home/someone");
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/custom/config");
    EXPECT_EQ(DefaultAppDataFolder(), fs::path("/custom/config"));
  }
  ScopedEnv xdg("XDG_CONFIG_HOME", "");
  EXPECT_EQ(DefaultAppDataFolder(), fs::path("/home/someone/.config"));
}
#endif

}  // namespace
}  // namespace moraveen
