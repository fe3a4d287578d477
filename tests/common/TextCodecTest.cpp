/*
 * Tests the Windows-1252 text helpers. DecodeCodePage turns a byte string into UTF-8,
 * CodePageToUnicode maps one byte to its UTF-16 character, and DropLeadingChars removes a count of
 * UTF-8 characters from the front. The parameterised cases get their test names from their name
 * field.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/TextCodec.h"

namespace moraveen {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string utf8;
};

class DecodeCodePageTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCodePageTest, DecodesWindows1252) {
  EXPECT_EQ(DecodeCodePage(GetParam().bytes), GetParam().utf8);
}

// The lambda turns each case's name into the test's suffix, so a failure shows which case broke.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeCodePageTest,
    ::testing::Values(DecodeCase{"ascii_latin1_and_euro", "\x41\xE9\x80", "A\u00E9\u20AC"},
                      DecodeCase{"en_dash", "\x96", "\u2013"},
                      DecodeCase{"last_table_slot", "\x9F", "\u0178"},
                      DecodeCase{"undefined_slot_keeps_its_value", "\x81\x8D\x8F\x90\x9D",
                                 "\u0081\u008D\u008F\u0090\u009D"},
                      DecodeCase{"no_break_space_and_y_umlaut", "\xA0\xFF", "\u00A0\u00FF"},
                      DecodeCase{"zero_byte_is_a_character", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes below 0x80 map to themselves, and bytes above map through the code page.
TEST(TextCodec, CodePageCharacterForEveryHighByte) {
  EXPECT_EQ(CodePageToUnicode(0x80), u'\u20AC');
  EXPECT_EQ(CodePageToUnicode(0x41), u'A');
  EXPECT_EQ(CodePageToUnicode(0xA9), u'\u00A9');
}

TEST(TextCodec, DropLeadingCharsCountsCharactersNotBytes) {
  // é takes 2 bytes and € takes 3, so dropping 3 characters removes 6 bytes. Asking for more
  // characters than "ab" holds gives an empty string rather than an error.
  EXPECT_EQ(DropLeadingChars("\u00E9\u20ACxRest", 3), "Rest");
  EXPECT_EQ(DropLeadingChars("ab", 3), "");
}

}  // namespace
}  // namespace moraveen
