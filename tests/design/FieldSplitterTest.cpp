/*
 * Checks SplitFields against a table of lines and the fields each must yield, then against a line
 * of one million commas. The table fixes the splitting rule: a comma or any unquoted blank or
 * control character ends a field, and quotes keep blanks and commas inside a field. A doubled
 * quote inside quotes gives one quote, and an unclosed quote runs to the end of the line. Each
 * case's name becomes its test name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/FieldSplitter.h"

namespace moraveen {
namespace {

struct SplitCase {
  const char* name;
  std::string line;
  std::vector<std::string> fields;
};

class FieldSplitterTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FieldSplitterTest, SplitsByTheCommaRule) {
  EXPECT_EQ(SplitFields(GetParam().line), GetParam().fields);
}

// Empty and blank-only lines give no fields, while a lone comma gives two empty ones, so empty
// fields appear only once a comma has been seen.
INSTANTIATE_TEST_SUITE_P(
    Lines, FieldSplitterTest,
    ::testing::Values(
        SplitCase{"plain_fields", "310,0,0,0,12", {"310", "0", "0", "0", "12"}},
        SplitCase{"unquoted_blank_splits_a_field",
                  "Light Blue,173,216,230,5",
                  {"Light", "Blue", "173", "216", "230", "5"}},
        SplitCase{"quoted_field_keeps_blanks_and_commas",
                  "\"Light Blue, pale\",173,216,230,5",
                  {"Light Blue, pale", "173", "216", "230", "5"}},
        SplitCase{"doubled_quote_is_one_quote", "\"say \"\"hi\"\"\",1", {"say \"hi\"", "1"}},
        SplitCase{"unclosed_quote_runs_to_the_end", "\"open,1", {"open,1"}},
        SplitCase{"two_commas_give_an_empty_field", "a,,b", {"a", "", "b"}},
        SplitCase{"trailing_comma_adds_an_empty_field", "a,b,", {"a", "b", ""}},
        SplitCase{"blanks_around_commas_are_skipped", "  a ,\tb , c", {"a", "b", "c"}},
        SplitCase{"control_characters_separate_like_blanks",
                  "a\x01"
                  "b",
                  {"a", "b"}},
        SplitCase{"empty_line_has_no_fields", "", {}}, SplitCase{"blank_line_has_no_fields", " \t ", {}},
        SplitCase{"lone_comma", ",", {"", ""}},
        SplitCase{"utf8_passes_through", "Cr\xC3\xA8me,\xE2\x82\xAC", {"Cr\xC3\xA8me", "\xE2\x82\xAC"}}),
    [](const auto& info) { return std::string(info.param.name); });

// N commas give N+1 fields, so 1,000,000 commas give 1,000,001 empty strings. The size check is
// fatal, so front and back are read only from a full result.
TEST(FieldSplitter, MillionCommasSplitIntoAMillionAndOneFields) {
  const std::vector<std::string> fields = SplitFields(std::string(1'000'000, ','));
  ASSERT_EQ(fields.size(), 1'000'001u);
  EXPECT_TRUE(fields.front().empty());
  EXPECT_TRUE(fields.back().empty());
}

}  // namespace
}  // namespace moraveen
