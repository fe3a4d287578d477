/*
 * Tests how palette files are turned into the document's ColorPalettes. It covers how a palette's
 * key is built from its first two lines, how colour lines become entries, which lines are skipped
 * or rejected, and which files a folder scan reads. Most tests write files through LibraryFixture
 * and then load a whole document. The error tests check the exact message, which names the file
 * and its 1-based line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Error.h"
#include "design/LibraryFixture.h"
#include "design/PaletteFile.h"

namespace moraveen {
namespace {

class PaletteFileTest : public test::LibraryFixture {
 protected:
  // The one palette the folder yields.
  std::pair<std::string, std::vector<ColorTable::Entry>> OnlyPalette() {
    // The entries are copied out so they stay valid after the document is destroyed on return.
    auto document = Load();
    EXPECT_EQ(document->ColorPalettes.size(), 1u);
    const auto& [name, table] = *document->ColorPalettes.begin();
    return {name, std::vector<ColorTable::Entry>(table->begin(), table->end())};
  }
};

TEST_F(PaletteFileTest, DemoPalette) {
  Palette("demo.ctb",
          "###Demo\r\n"
          ";$V1\r\n"
          "310,0,0,0,12\r\n"
          "Black,310,0,0,0,3\r\n"
          "White,blanc,255,255,255,1\r\n");
  // Orders count from 0 after the two header lines. 310 (order 0) and Black (order 1) share colour
  // 0xFF000000, so Black is dropped and White keeps order 2; the five-field line uses 310 as both
  // name and identifier.
  const auto [name, colors] = OnlyPalette();
  EXPECT_EQ(name, "Demo v1");
  EXPECT_EQ(
      colors,
      (std::vector<ColorTable::Entry>{
          {0xFF000000,
           {.colorName = "310", .colorID = "310", .matchColor = 0xFF000000, .charID = 12, .orderID = 0}},
          {0xFFFFFFFF,
           {.colorName = "White",
            .colorID = "blanc",
            .matchColor = 0xFFFFFFFF,
            .charID = 1,
            .orderID = 2}}}));
}

struct NameCase {
  const char* name;
  std::string header;
  std::string key;
};

class PaletteNameTest : public PaletteFileTest, public ::testing::WithParamInterface<NameCase> {};

// The key drops the first three characters of line one. If line two holds ;$V anywhere, a blank, a
// v and all of line two after its first three characters are appended, so ab;$V3 gives v$V3.
TEST_P(PaletteNameTest, KeyComesFromTheFirstTwoLines) {
  Palette("p.ctb", GetParam().header);
  EXPECT_EQ(OnlyPalette().first, GetParam().key);
}

// A first line shorter than the prefix and an empty file both give the empty key; a missing final
// line ending still lets the version be read.
INSTANTIATE_TEST_SUITE_P(
    Keys, PaletteNameTest,
    ::testing::Values(NameCase{"version_line", "###Cotton\n;$V2\n", "Cotton v2"},
                      NameCase{"other_second_line_is_ignored", "###Cotton\nx\n", "Cotton"},
                      NameCase{"colour_as_second_line_is_no_colour", "###Cotton\nBlack,0,0,0,1\n", "Cotton"},
                      NameCase{"marker_anywhere_takes_all_after_three_characters", "###Cotton\nab;$V3\n",
                               "Cotton v$V3"},
                      NameCase{"any_three_prefix_characters",
                               "\xE9\xE9\xE9"
                               "Cr\xE8me\n",
                               "Cr\u00E8me"},
                      NameCase{"first_line_shorter_than_the_prefix", "##\n", ""},
                      NameCase{"empty_file", "", ""},
                      NameCase{"lone_lf_endings_and_no_final_ending", "###Silk\n;$V4", "Silk v4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaletteFileTest, EmptyFileGivesAnEmptyPalette) {
  Palette("empty.ctb", "");
  const auto [name, colors] = OnlyPalette();
  EXPECT_EQ(name, "");
  EXPECT_TRUE(colors.empty());
}

struct ColorLineCase {
  const char* name;
  std::string line;
  TAlphaColor key;
  std::string colorName, colorID;
  std::int32_t charID;
};

class ColorLineTest : public PaletteFileTest, public ::testing::WithParamInterface<ColorLineCase> {};

TEST_P(ColorLineTest, ParsesTheColour) {
  const ColorLineCase& c = GetParam();
  // The header makes the tested line the only colour line, so its order is 0.
  Palette("p.ctb", "###P\r\n;$V1\r\n" + c.line + "\r\n");
  const auto colors = OnlyPalette().second;
  ASSERT_EQ(colors.size(), 1u);
  EXPECT_EQ(colors[0].first, c.key);
  EXPECT_EQ(colors[0].second, (TColorInfo{.colorName = c.colorName,
                                          .colorID = c.colorID,
                                          .matchColor = c.key,
                                          .charID = c.charID,
                                          .orderID = 0}));
}

// channels_keep_low_8_bits traces the masking: 256 gives 0x00, -1 gives 0xFF and 300 gives 0x2C,
// under a fixed 0xFF alpha byte.
INSTANTIATE_TEST_SUITE_P(
    Lines, ColorLineTest,
    ::testing::Values(
        ColorLineCase{"five_fields_name_is_identifier", "310,1,2,3,4", 0xFF010203, "310", "310", 4},
        ColorLineCase{"six_fields", "Black,310,1,2,3,4", 0xFF010203, "Black", "310", 4},
        ColorLineCase{"channels_keep_low_8_bits", "X,256,-1,300,0", 0xFF00FF2C, "X", "X", 0},
        ColorLineCase{"plus_sign_and_negative_symbol", "X,+7,08,9,-1", 0xFF070809, "X", "X", -1},
        ColorLineCase{"quoted_name_with_blank_and_comma", "\"Light Blue, pale\",LB,173,216,230,5", 0xFFADD8E6,
                      "Light Blue, pale", "LB", 5},
        ColorLineCase{"windows_1252_name", "Cr\xE8me,ecru,240,234,218,2", 0xFFF0EADA, "Cr\u00E8me", "ecru",
                      2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaletteFileTest, EveryLineAdvancesTheOrderAndTheFirstLineOfAColourWins) {
  Palette("p.ctb",
          "###P\n;$V1\n"
          "\n"                          // 0: empty
          "Light Blue,173,216,230,5\n"  // 1: six fields: Light, Blue and four numbers
          "Red,1,2,3\n"                 // 2: four fields
          "Gold,255,215,0,7,9,\n"       // 3: seven fields with the trailing comma
          "Black,0,0,0,1\n"             // 4
          "Coal,0,0,0,2\n");            // 5: same colour, dropped
  // Lines with other than five or six fields are skipped without error but still take an order
  // number. Coal repeats Black's colour 0xFF000000 and is dropped. The expected order, Light
  // before Black, means the table yields entries in file order, not by colour value.
  const auto colors = OnlyPalette().second;
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_EQ(colors[0].second.colorName, "Light");
  EXPECT_EQ(colors[0].second.colorID, "Blue");
  EXPECT_EQ(colors[0].second.orderID, 1);
  EXPECT_EQ(colors[1].second.colorName, "Black");
  EXPECT_EQ(colors[1].second.orderID, 4);
}

struct BadLineCase {
  const char* name;
  std::string line;
  const char* message;
};

class BadColorLineTest : public PaletteFileTest, public ::testing::WithParamInterface<BadLineCase> {};

// One bad palette stops the document from being built.
TEST_P(BadColorLineTest, NonIntegerFieldIsAConvertErrorNamingFileAndLine) {
  const auto path = Palette("p.ctb", "###P\n;$V1\nX,1,2,3,4\n" + GetParam().line + "\n");
  try {
    Load();
    FAIL() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_EQ(std::string(e.what()), path.string() + ", line 4: " + GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadColorLineTest,
    ::testing::Values(BadLineCase{"word", "X,red,0,0,1", "'red' is not a valid integer value"},
                      BadLineCase{"trailing_comma_makes_an_empty_symbol", "310,0,0,0,12,",
                                  "'' is not a valid integer value"},
                      BadLineCase{"beyond_int32", "X,2147483648,0,0,1",
                                  "'2147483648' is not a valid integer value"},
                      BadLineCase{"hex", "X,$FF,0,0,1", "'$FF' is not a valid integer value"},
                      BadLineCase{"sign_alone", "X,0,0,0,-", "'-' is not a valid integer value"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both int32 limits parse. Their low bytes, 0xFF from 2147483647 and 0x00 from -2147483648, give
// 0xFFFF0000.
TEST_F(PaletteFileTest, Int32LimitsAreIntegers) {
  Palette("p.ctb", "###P\n;$V1\nX,2147483647,-2147483648,0,1\n");
  EXPECT_EQ(OnlyPalette().second.at(0).first, 0xFFFF0000u);
}

// m.ctb is read before z.ctb although it is written after it, so Early holds the shared key Cotton
// and Late is not added.
TEST_F(PaletteFileTest, FirstFileInNameOrderWinsAClash) {
  Palette("z.ctb", "###Cotton\n;$V2\nLate,1,1,1,1\n");
  Palette("m.ctb", "###Cotton\n;$V2\nEarly,2,2,2,2\n");
  const auto colors = OnlyPalette().second;
  ASSERT_EQ(colors.size(), 1u);
  EXPECT_EQ(colors[0].second.colorName, "Early");
}

// Only files with a .ctb extension in any letter case are read; the .bak and .txt files and the
// directory named folder.ctb are skipped.
TEST_F(PaletteFileTest, FolderScanTakesCtbFilesOfAnyCase) {
  Palette("Upper.CTB", "###Upper\n");
  Palette("mixed.Ctb", "###Mixed\n");
  Palette("old.ctb.bak", "###Backup\n");
  Palette("readme.txt", "###Readme\n");
  std::filesystem::create_directory(folders.palettes / "folder.ctb");
  auto document = Load();
  std::vector<std::string> names;
  for (const auto& [name, table] : document->ColorPalettes) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Mixed", "Upper"}));
  EXPECT_EQ(document->PalettesPath, folders.palettes);
}

TEST_F(PaletteFileTest, MissingFolderGivesAnEmptyLibrary) {
  // Changing folders before Load works because each Load builds a new TStitch from the current
  // folders.
  folders.palettes = temp.path() / "nowhere";
  EXPECT_TRUE(Load()->ColorPalettes.empty());
}

TEST_F(PaletteFileTest, UnreadableFileIsAnErrorNamingIt) {
  auto document = Load();
  const auto missing = folders.palettes / "gone.ctb";
  try {
    LoadPaletteFile(*document, missing);
    FAIL() << "no error";
  } catch (const Error& e) {
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the path followed by the cannot-open text.
    EXPECT_EQ(std::string(e.what()).rfind(missing.string() + ": cannot open: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace moraveen
