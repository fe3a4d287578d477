/*
 * Tests reading of character set files. The first line is the set's name, the second an alternate
 * name, the third a font line with name, style and charset, and each line after that holds one
 * decimal character code. LibraryFixture's Symbols writes a file into folders.characters and
 * returns its path, and Load reads the library into a document whose characters map is keyed by
 * set name. The cases cover code conversion, font line parsing, numbering of clashing names, and
 * bad codes that stop the whole load.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Error.h"
#include "design/CharacterSetFile.h"
#include "design/LibraryFixture.h"

namespace moraveen {
namespace {

class CharacterSetFileTest : public test::LibraryFixture {
 protected:
  // Loads the library and returns its one set. The count check reports when the folder holds any
  // other number of sets.
  TCharacterInfo OnlySet() {
    auto document = Load();
    EXPECT_EQ(document->characters.size(), 1u);
    return document->characters.begin()->second;
  }
};

TEST_F(CharacterSetFileTest, ReadsHeaderLinesAndCodes) {
  // The lines end in CRLF. The quoted font name is followed by style 1 and charset 2, separated by
  // commas.
  const auto path =
      Symbols("cross.chr", "Cross\r\nKreuz\r\n\"Velloran Symbols\",1,2\r\n65\r\n128\r\n169\r\n");
  const TCharacterInfo set = OnlySet();
  EXPECT_EQ(set.fileName, path.string());
  EXPECT_EQ(set.Name, "Cross");
  EXPECT_EQ(set.altName, "Kreuz");
  EXPECT_EQ(set.fontName, "Velloran Symbols");
  EXPECT_EQ(set.fontStyle, 1);
  EXPECT_EQ(set.fontCharset, 2);
  // Codes 65, 128 and 169 become A, U+20AC and U+00A9, so codes below 256 go through the code
  // page.
  EXPECT_EQ(set.characters, u"A\u20AC\u00A9") << "128 is the code page's euro sign, 169 is U+00A9";
}

TEST_F(CharacterSetFileTest, CodesCoverTheWholeSixteenBitRange) {
  Symbols("s.chr", "S\nS\nArial\n0\n159\n160\n65535\n");
  // 0, 159, 160 and 65535 become U+0000, U+0178, U+00A0 and U+FFFF. The explicit length of 4 keeps
  // the leading zero character.
  EXPECT_EQ(OnlySet().characters, std::u16string(u"\0\u0178\u00A0\uFFFF", 4));
}

struct FontLineCase {
  const char* name;
  std::string line;
  std::string fontName;
  std::int32_t style, charset;
};

class FontLineTest : public CharacterSetFileTest, public ::testing::WithParamInterface<FontLineCase> {};

TEST_P(FontLineTest, FontFieldsOfTheThirdLine) {
  Symbols("s.chr", "S\nS\n" + GetParam().line + "\n");
  const TCharacterInfo set = OnlySet();
  EXPECT_EQ(set.fontName, GetParam().fontName);
  EXPECT_EQ(set.fontStyle, GetParam().style);
  EXPECT_EQ(set.fontCharset, GetParam().charset);
}

// An unquoted name ends at the first blank, so "Symbol Font,3" gives Symbol with style 0 and
// charset 3. Fields that are not numbers read as 0, and an empty third line gives an empty name.
INSTANTIATE_TEST_SUITE_P(
    Lines, FontLineTest,
    ::testing::Values(FontLineCase{"name_only", "Arial", "Arial", 0, 0},
                      FontLineCase{"unquoted_blank_splits_the_name", "Symbol Font,3", "Symbol", 0, 3},
                      FontLineCase{"odd_fields_give_zero", "Arial,bold,x", "Arial", 0, 0},
                      FontLineCase{"empty_line", "", "", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterSetFileTest, HeaderOnlyFileHasNoCharacters) {
  Symbols("s.chr", "Empty\nalt\nArial\n");
  EXPECT_TRUE(OnlySet().characters.empty());
}

// Files are read in file name order. a.chr keeps "Cross", and the later ones become "Cross (1)"
// and "Cross (2)"; the renamed set's Name field changes as well as its key.
TEST_F(CharacterSetFileTest, NameClashesAreNumberedInFileNameOrder) {
  const auto first = Symbols("a.chr", "Cross\n\nArial\n65\n");
  const auto second = Symbols("b.chr", "Cross\n\nArial\n66\n");
  const auto third = Symbols("c.chr", "Cross\n\nArial\n67\n");
  auto document = Load();
  ASSERT_EQ(document->characters.size(), 3u);
  const auto& sets = document->characters;
  EXPECT_EQ(sets.at("Cross").characters, u"A");
  EXPECT_EQ(sets.at("Cross").fileName, first.string());
  EXPECT_EQ(sets.at("Cross (1)").characters, u"B");
  EXPECT_EQ(sets.at("Cross (1)").Name, "Cross (1)");
  EXPECT_EQ(sets.at("Cross (1)").fileName, second.string());
  EXPECT_EQ(sets.at("Cross (2)").characters, u"C");
  EXPECT_EQ(sets.at("Cross (2)").fileName, third.string());
}

// b.chr already takes "Cross (1)", so the clash from c.chr skips to "(2)".
TEST_F(CharacterSetFileTest, NumberingSkipsNamesAlreadyTaken) {
  Symbols("a.chr", "Cross\n\nArial\n");
  Symbols("b.chr", "Cross (1)\n\nArial\n");
  Symbols("c.chr", "Cross\n\nArial\n");
  auto document = Load();
  EXPECT_TRUE(document->characters.contains("Cross (2)"));
  EXPECT_EQ(document->characters.at("Cross (2)").fileName, (folders.characters / "c.chr").string());
}

TEST_F(CharacterSetFileTest, NamesAreCaseSensitive) {
  Symbols("a.chr", "Cross\n\nArial\n");
  Symbols("b.chr", "cross\n\nArial\n");
  auto document = Load();
  EXPECT_TRUE(document->characters.contains("Cross"));
  EXPECT_TRUE(document->characters.contains("cross"));
}

struct BadCodeCase {
  const char* name;
  std::string codeLines;
  std::string message;  // after the path
  // Whether a ConvertError is expected rather than some other Error.
  bool convertError;
};

class BadCodeTest : public CharacterSetFileTest, public ::testing::WithParamInterface<BadCodeCase> {};

TEST_P(BadCodeTest, BadCodeStopsTheDocument) {
  const auto path = Symbols("s.chr", "S\nS\nArial\n65\n" + GetParam().codeLines);
  try {
    Load();
    FAIL() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_TRUE(GetParam().convertError);
    EXPECT_EQ(std::string(e.what()), path.string() + GetParam().message);
  } catch (const Error& e) {
    EXPECT_FALSE(GetParam().convertError);
    EXPECT_EQ(std::string(e.what()), path.string() + GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, BadCodeTest,
    ::testing::Values(BadCodeCase{"word", "A\n", ", line 5: 'A' is not a valid integer value", true},
                      BadCodeCase{"empty_line", "\n66\n", ", line 5: '' is not a valid integer value", true},
                      BadCodeCase{"above_16_bits", "66\n70000\n",
                                  ", line 6: character code 70000 is outside 0..65535", false},
                      BadCodeCase{"negative", "-1\n", ", line 5: character code -1 is outside 0..65535",
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// UPPER.CHR is read but set.chr.old is not, so only the extension counts and its case is ignored.
// A folder that does not exist gives no sets and no error.
TEST_F(CharacterSetFileTest, FolderScanTakesChrFilesOfAnyCaseAndMissingFolderIsEmpty) {
  Symbols("UPPER.CHR", "Upper\n\nArial\n");
  Symbols("set.chr.old", "Old\n\nArial\n");
  auto document = Load();
  ASSERT_EQ(document->characters.size(), 1u);
  EXPECT_TRUE(document->characters.contains("Upper"));
  EXPECT_EQ(document->CharactersPath, folders.characters);

  folders.characters = temp.path() / "nowhere";
  EXPECT_TRUE(Load()->characters.empty());
}

}  // namespace
}  // namespace moraveen
