/*
 * Tests TCharacters, the symbol set that turns each colour's charID into a symbol and draws its
 * bitmap through an injected glyph renderer. A recording renderer captures every glyph, font and
 * ink colour requested and stamps the colour into the bitmap, so drawn and empty bitmaps can be
 * told apart. The cases cover the ink chosen from the colour's lightness, the state right after
 * construction, lookups that fall outside the set, the error for an unknown colour, and
 * SetFontName redrawing the used colours. The last tests draw real glyphs with QtGlyphRenderer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Error.h"
#include "design/TCharacters.h"
#include "pictures/SymbolGlyphs.h"

namespace moraveen {
namespace {

struct GlyphCall {
  char16_t glyph;
  std::string font;
  TAlphaColor color;
};

// Remembers every glyph it is asked for and marks the bitmap so that a drawn one can be told apart.
struct RecordingRenderer {
  std::vector<GlyphCall> calls;
  GlyphRenderer renderer() {
    return [this](char16_t glyph, const std::string& font, TAlphaColor color) {
      calls.push_back({glyph, font, color});
      SymbolBitmap bitmap;
      // A drawn bitmap carries its ink colour in pixel 0, which differs from the all-default
      // SymbolBitmap{}.
      bitmap.pixels[0] = color;
      return bitmap;
    };
  }
};

// `count` decides whether SetFontName draws a bitmap for the colour: a count of 0 gets none.
TColorInfo Colour(TAlphaColor color, std::int32_t charID, std::int32_t count) {
  TColorInfo info;
  info.matchColor = color;
  info.charID = charID;
  info.colorCount = count;
  return info;
}

struct LightnessCase {
  std::string name;
  TAlphaColor color;
  TAlphaColor glyph;
};

class GlyphColourTest : public testing::TestWithParam<LightnessCase> {};

TEST_P(GlyphColourTest, LightColoursGetBlackSymbolsAndTheRestWhite) {
  ColorTable colors;
  colors.set(GetParam().color, Colour(GetParam().color, 0, 1));
  RecordingRenderer glyphs;
  const TCharacters set(u"A", colors, glyphs.renderer());

  set.CharToBitmap(GetParam().color, 0);
  ASSERT_EQ(glyphs.calls.size(), 1u);
  EXPECT_EQ(glyphs.calls[0].color, GetParam().glyph);
}

// The cases agree with black ink when the largest plus the smallest channel exceeds 255. For
// example, 0x7F8080 gives 128 + 127 = 255 and gets white, while 0x808080 gives 256 and gets black.
// Pure red gives 255 + 0 and gets white.
INSTANTIATE_TEST_SUITE_P(
    TCharacters, GlyphColourTest,
    testing::Values(LightnessCase{"white_gets_black", 0xFFFFFFFF, 0xFF000000},
                    LightnessCase{"black_gets_white", 0xFF000000, 0xFFFFFFFF},
                    LightnessCase{"pure_red_is_exactly_half_and_gets_white", 0xFFFF0000, 0xFFFFFFFF},
                    LightnessCase{"just_above_half_gets_black", 0xFF808080, 0xFF000000},
                    LightnessCase{"sum_255_is_exactly_half_and_gets_white", 0xFF7F8080, 0xFFFFFFFF},
                    LightnessCase{"pale_yellow_gets_black", 0xFFFFFFC0, 0xFF000000}),
    [](const testing::TestParamInfo<LightnessCase>& info) { return info.param.name; });

TEST(TCharacters, ConstructionMarksNoSymbolUsedAndHoldsVariantZero) {
  ColorTable colors;
  // Three symbols give three zero marks, and construction draws nothing, leaving variant 0 empty.
  TCharacters set(u"AB\u00A9", colors);
  EXPECT_EQ(set.CharsUsed, (std::vector<std::int32_t>{0, 0, 0}));
  ASSERT_EQ(set.dic.size(), 1u);
  EXPECT_TRUE(set.dic.at(0).empty());

  set.CharsUsed = {1, 0, 1};
  set.clearCharsused();
  EXPECT_EQ(set.CharsUsed, (std::vector<std::int32_t>{0, 0, 0}));

  // With an empty set, clearing leaves the mark list empty.
  TCharacters empty(u"", colors);
  empty.clearCharsused();
  EXPECT_TRUE(empty.CharsUsed.empty());
}

TEST(TCharacters, SymbolIsTheCharacterAtTheColoursCharID) {
  ColorTable colors;
  colors.set(0xFF112233, Colour(0xFF112233, 2, 1));
  RecordingRenderer glyphs;
  // charID 2 selects the third character. The single call shows that construction drew nothing and
  // SetFontName drew once with the new font.
  TCharacters set(u"XY\u20AC", colors, glyphs.renderer());
  set.SetFontName("Symbols");

  ASSERT_EQ(glyphs.calls.size(), 1u);
  EXPECT_EQ(glyphs.calls[0].glyph, u'\u20AC');
  EXPECT_EQ(glyphs.calls[0].font, "Symbols");
}

TEST(TCharacters, CharIDOutsideTheSetGivesAnEmptyBitmap) {
  ColorTable colors;
  colors.set(0xFF000001, Colour(0xFF000001, -1, 1));
  colors.set(0xFF000002, Colour(0xFF000002, 3, 1));
  RecordingRenderer glyphs;
  const TCharacters set(u"ABC", colors, glyphs.renderer());

  // charID -1 and charID 3 (past a three-symbol set) both yield an empty bitmap without calling
  // the renderer, and SymbolAt gives no value for either.
  for (const TAlphaColor color : {0xFF000001u, 0xFF000002u}) {
    EXPECT_EQ(set.CharToBitmap(color, 0)->pixels, SymbolBitmap{}.pixels);
  }
  EXPECT_TRUE(glyphs.calls.empty());
  EXPECT_FALSE(set.SymbolAt(-1).has_value());
  EXPECT_FALSE(set.SymbolAt(3).has_value());
}

TEST(TCharacters, UnknownColourIsAnError) {
  ColorTable colors;
  const TCharacters set(u"A", colors);
  // A colour missing from the table throws rather than giving an empty bitmap.
  EXPECT_THROW(set.CharToBitmap(0xFF123456, 0), Error);
}

TEST(TCharacters, SetFontNameDrawsBitmapsOnlyForUsedColoursAndRedrawsOnEveryCall) {
  ColorTable colors;
  // Only white has stitches, so it alone is drawn, but black still gets an entry holding a null
  // bitmap. White's bitmap is stamped black because white takes black ink.
  colors.set(0xFFFFFFFF, Colour(0xFFFFFFFF, 0, 3));
  colors.set(0xFF000000, Colour(0xFF000000, 1, 0));
  RecordingRenderer glyphs;
  TCharacters set(u"AB", colors, glyphs.renderer());

  set.SetFontName("First");
  const auto& bitmaps = set.dic.at(0);
  ASSERT_EQ(bitmaps.size(), 2u);
  ASSERT_NE(bitmaps.at(0xFFFFFFFF), nullptr);
  EXPECT_EQ(bitmaps.at(0xFF000000), nullptr);
  EXPECT_EQ(bitmaps.at(0xFFFFFFFF)->pixels[0], 0xFF000000u);

  // Each call redraws the used colour: there are two renderer calls in all, and the map still has
  // two entries, now replaced.
  set.SetFontName("Second");
  ASSERT_EQ(glyphs.calls.size(), 2u);
  EXPECT_EQ(glyphs.calls[1].font, "Second");
  EXPECT_EQ(set.fontname(), "Second");
  EXPECT_EQ(set.dic.at(0).size(), 2u);
}

struct QtGlyphCase {
  std::string name;
  TAlphaColor color;
};

class QtGlyphTest : public testing::TestWithParam<QtGlyphCase> {};

// Symbol fonts of the design program are not installed here: the glyph must still be drawn, with
// a fallback font, in exactly the glyph colour on a transparent ground.
TEST_P(QtGlyphTest, GlyphIsDrawnInItsColourOnTransparentGround) {
  const SymbolBitmap bitmap = QtGlyphRenderer()(u'X', "BrandoviaArtSymbols110", GetParam().color);
  int inked = 0;
  for (const TAlphaColor pixel : bitmap.pixels) {
    // Pixels with zero alpha are skipped. Only the RGB of the rest is compared, so partly
    // transparent pixels still pass.
    if ((pixel >> 24) == 0) continue;
    ++inked;
    EXPECT_EQ(pixel & 0x00FFFFFF, GetParam().color & 0x00FFFFFF);
  }
  EXPECT_GT(inked, 0);
}

INSTANTIATE_TEST_SUITE_P(TCharacters, QtGlyphTest,
                         testing::Values(QtGlyphCase{"black", 0xFF000000}, QtGlyphCase{"white", 0xFFFFFFFF}),
                         [](const testing::TestParamInfo<QtGlyphCase>& info) { return info.param.name; });

TEST(TCharacters, QtGlyphForNoSymbolIsTransparent) {
  // Glyph 0 draws nothing and leaves every pixel at its default.
  EXPECT_EQ(QtGlyphRenderer()(0, "Sans", 0xFF000000).pixels, SymbolBitmap{}.pixels);
}

}  // namespace
}  // namespace moraveen
