/*
 * Tests how SelectSymbolSet chooses a symbol set and a font name from the design's CharsName and
 * fontname. The library holds three sets, one of them titled like the default in lower case.
 * Library titles match only with exact case. The two default names match in any case and select
 * the set titled "Standard Art Symbole", and an unknown name also falls back to it. Known
 * symbol-font names in any case map to one font name, and other names pass through unchanged. A
 * missing default set stops the open with a message naming the set and the folder, but a named set
 * that is found needs no default.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Error.h"
#include "open/OpenDesign.h"
#include "open/OpenFixtures.h"

namespace moraveen {
namespace {

using test::Library;
using test::MakeDesign;

struct SelectionCase {
  std::string name;
  std::string charsName;
  std::string fontName;
  std::u16string expectedSymbols;
  std::string expectedFont;
};

class SymbolSetSelectionTest : public testing::TestWithParam<SelectionCase> {};

TEST_P(SymbolSetSelectionTest, ChoosesSetAndFont) {
  Library library;
  library.AddSymbolSet("standard.chr", "Standard Art Symbole", "ABC");
  library.AddSymbolSet("cross.chr", "Cross", "XYZ");
  // Its lower-case title matches the default names case-insensitively. The cases expect ABC rather
  // than abc, so these names resolve to the default set, not to this title.
  library.AddSymbolSet("lower.chr", "standard symbole", "abc");
  TStitch design(library.folders);
  xkvFile file = MakeDesign(1, 1, 0xFFFFFFFF, {});
  file.CharsName = GetParam().charsName;
  file.fontname = GetParam().fontName;
  // The colour table is built first, as in an open.
  BuildColorTable(design, file);
  SelectSymbolSet(design, file, {});

  ASSERT_NE(design.chars, nullptr);
  EXPECT_EQ(design.chars->fcharacters, GetParam().expectedSymbols);
  EXPECT_EQ(design.chars->fontname(), GetParam().expectedFont);
}

INSTANTIATE_TEST_SUITE_P(
    Open, SymbolSetSelectionTest,
    testing::Values(
        SelectionCase{"named_set_in_library", "Cross", "Plain", u"XYZ", "Plain"},
        SelectionCase{"standard_symbole_in_any_case_means_the_default", "STANDARD Symbole", "Plain", u"ABC",
                      "Plain"},
        SelectionCase{"standard_art_symbole_in_any_case_means_the_default", "standard art symbole", "Plain",
                      u"ABC", "Plain"},
        SelectionCase{"unknown_set_falls_back_to_the_default", "Hearts", "Plain", u"ABC", "Plain"},
        SelectionCase{"library_names_match_with_case", "cross", "Plain", u"ABC", "Plain"},
        SelectionCase{"stitch_symbols_font_in_any_case", "Cross", "brandoviaSTITCHsymbols", u"XYZ",
                      "BrandoviaArtSymbols110"},
        SelectionCase{"art_symbols_font", "Cross", "BrandoviaArtSymbols", u"XYZ", "BrandoviaArtSymbols110"},
        SelectionCase{"art_symbols_110_font", "Cross", "BRANDOVIAARTSYMBOLS110", u"XYZ",
                      "BrandoviaArtSymbols110"},
        SelectionCase{"other_font_passed_on_unchanged", "Cross", "brandoviaArtSymbols2", u"XYZ",
                      "brandoviaArtSymbols2"}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST(Open, MissingDefaultSetStopsTheOpenNamingSetAndFolder) {
  Library library;
  library.AddSymbolSet("cross.chr", "Cross", "XYZ");
  TStitch design(library.folders);
  xkvFile file = MakeDesign(1, 1, 0xFFFFFFFF, {});
  file.CharsName = "Hearts";
  BuildColorTable(design, file);

  try {
    SelectSymbolSet(design, file, {});
    FAIL() << "no error";
  } catch (const Error& error) {
    // The message must quote the default set's name and contain the characters folder path.
    const std::string message = error.what();
    EXPECT_NE(message.find("\"Standard Art Symbole\""), std::string::npos) << message;
    EXPECT_NE(message.find(library.folders.characters.string()), std::string::npos) << message;
  }
}

TEST(Open, NamedSetNeedsNoDefaultSet) {
  Library library;
  library.AddSymbolSet("cross.chr", "Cross", "XYZ");
  TStitch design(library.folders);
  xkvFile file = MakeDesign(1, 1, 0xFFFFFFFF, {});
  file.CharsName = "Cross";
  BuildColorTable(design, file);
  // "Cross" is found, so a library without the default set still opens.
  SelectSymbolSet(design, file, {});
  EXPECT_EQ(design.chars->fcharacters, u"XYZ");
}

}  // namespace
}  // namespace moraveen
