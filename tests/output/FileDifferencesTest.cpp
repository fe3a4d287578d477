// A file that differs from the conversion in any byte is told apart, and the difference is named
// in the format's words: header field, thumbnail, PES part, stitch, bytes after the end.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/WriterTestSupport.h"
#include "output/FileDifferences.h"
#include "output/WriteEmbFile.h"

namespace moraveen {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Two colours, a jump between them: every part of every format has something in it.
Bytes Conversion(const std::string& extension) {
  // The third value, where present, marks the point as a colour change, a jump or the end. The
  // colour change and the jump split the design into two colour blocks with a move between them.
  // The two ARGB values are the thread colours.
  auto pattern = test::MakePattern({{0, 0},
                                    {30, 0},
                                    {30, 30},
                                    {30, 30, COLOR_CHANGE},
                                    {200, 100, JUMP},
                                    {230, 100},
                                    {230, 130},
                                    {230, 130, END}},
                                   {0xFF13477D, 0xFFC8102E});
  // The result of EncodePatternFile is dereferenced without a check, so every extension passed
  // here must be one the encoder accepts.
  return *EncodePatternFile("rose" + extension, *pattern);
}

// Reads bytes 8 to 11 of a PES file as a little-endian 32-bit value, the offset of the PEC
// section. For example, bytes 34 12 00 00 give 0x1234. Shifts bind tighter than |, so no
// parentheses are needed.
std::size_t PecSectionOf(const Bytes& pes) { return pes[8] | pes[9] << 8 | pes[10] << 16 | pes[11] << 24; }

// One row of the table: a named change to the converted bytes and the lines FileDifferences must
// report for it.
struct Tampering {
  const char* name;
  const char* extension;
  std::function<void(Bytes&)> change;
  std::vector<std::string> lines;  // each must start one of the lines given, in this order
};

class FileDifferencesTest : public ::testing::TestWithParam<Tampering> {};

// Converts the design, applies the change to a copy and compares the two, asking for at most 10
// lines. All lines joined into one string are printed with any failure.
TEST_P(FileDifferencesTest, NamesWhatDiffers) {
  const Tampering& t = GetParam();
  const Bytes expected = Conversion(t.extension);
  Bytes found = expected;
  t.change(found);
  const std::vector<std::string> lines = FileDifferences(t.extension, expected, found, 10);
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  // Fewer lines than expected prefixes can never all match, so the test stops here before the
  // search.
  ASSERT_GE(lines.size(), t.lines.size()) << all;
  std::size_t from = 0;
  // Prefixes are matched in order: the search for each one resumes where the previous one was
  // found, so a line before the last match cannot satisfy a later prefix.
  for (const std::string& want : t.lines) {
    while (from < lines.size() && !lines[from].starts_with(want)) ++from;
    // Once the search has run off the end, this prefix and every later one are reported as
    // missing.
    EXPECT_LT(from, lines.size()) << "no line starts with \"" << want << "\":\n" << all;
  }
}

// The lambda names each instance after its name field, so a failure shows as, for instance,
// Table/FileDifferencesTest.NamesWhatDiffers/pes_part_zeroed.
INSTANTIATE_TEST_SUITE_P(
    Table, FileDifferencesTest,
    ::testing::Values(
        Tampering{
            "pes_part_zeroed",
            ".pes",
            [](Bytes& b) { std::fill(b.begin() + 12, b.begin() + static_cast<long>(PecSectionOf(b)), 0); },
            {"PES part: first differs at offset 0x"}},
        Tampering{
            "pes_without_its_pes_part",
            ".pes",
            [](Bytes& b) {
              // Drops everything between byte 12 and the PEC section, so the PEC bytes follow the
              // first 12 directly.
              b.erase(b.begin() + 12, b.begin() + static_cast<long>(PecSectionOf(b)));
              // The offset field is then set to 12, where the PEC section now starts. The field
              // differs from the conversion but still points at the PEC bytes.
              b[8] = 12, b[9] = b[10] = b[11] = 0;
            },
            {"PEC section offset: first differs at offset 0x8", "PES part: missing (", "the file has "}},
        Tampering{"pes_thumbnail_blank",
                  ".pes",
                  [](Bytes& b) { std::fill(b.end() - 228, b.end(), 0); },
                  {"PEC section: thumbnail 2: first differs at offset 0x"}},
        Tampering{"pes_stitch_moved",
                  ".pes",
                  [](Bytes& b) { b[PecSectionOf(b) + 512 + 20] ^= 0x01; },
                  {"PEC section: stitch data: first differs at offset 0x",
                   "stitches: point 0: expected a stitch at (0, 0), found a stitch at (1, 0)"}},
        Tampering{"pec_thumbnail_of_the_whole_design",
                  ".pec",
                  [](Bytes& b) { b[8 + 512 + b[8 + 512 + 2] + 5] ^= 0xFF; },
                  {"thumbnail of the whole design: first differs at offset 0x"}},
        Tampering{"pec_thread_list",
                  ".pec",
                  [](Bytes& b) { b[8 + 49] = 3; },
                  {"header: thread list: first differs at offset 0x39"}},
        Tampering{"dst_wrong_record_count",
                  ".dst",
                  [](Bytes& b) { b[29] = '9'; },
                  {"header field ST (record count): first differs at offset 0x1D"}},
        Tampering{"dst_records_after_the_end",
                  ".dst",
                  [](Bytes& b) {
                    // Three bytes past the end record make the file longer than the conversion;
                    // they must be counted and the file size named.
                    b.insert(b.end(), {0x01, 0x02, 0x03});
                  },
                  {"after the end record: 3 bytes at offset 0x", "the file has "}},
        Tampering{"dst_a_record_changed",
                  ".dst",
                  [](Bytes& b) { b[512 + 3] ^= 0x01; },
                  {"stitch records: first differs at offset 0x203 (record 1)", "stitches: point "}},
        Tampering{"pcs_colour_slot",
                  ".pcs",
                  [](Bytes& b) { b[4 + 4 + 1] ^= 0x40; },
                  {"colour slot 2: first differs at offset 0x9"}},
        Tampering{"pcs_name", ".pcs", [](Bytes& b) { b[b.size() - 14] = 'X'; }, {"name: first differs"}},
        Tampering{"xxx_thread_table",
                  ".xxx",
                  [](Bytes& b) { b[b.size() - 10] ^= 0x10; },
                  {"thread table: first differs"}},
        Tampering{"xxx_cut_short",
                  ".xxx",
                  [](Bytes& b) { b.resize(b.size() - 20); },
                  {"thread table: ", "the file has "}},
        Tampering{
            "pec_cut_inside_the_header",
            ".pec",
            [](Bytes& b) { b.resize(100); },
            {"header: thread list: missing", "stitch block: fields: missing", "the file has 100 bytes"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Comparing a conversion with itself must yield no lines at all, for each supported extension.
TEST(FileDifferences, TheSameBytesAreNoDifferenceInAnyFormat) {
  for (const std::string& extension : SupportedExtensions()) {
    const Bytes bytes = Conversion(extension);
    EXPECT_TRUE(FileDifferences(extension, bytes, bytes, 10).empty()) << extension;
  }
}

// Upper-case and mixed-case extensions must give exactly the lines the lower-case one gives for
// the same one-bit change.
TEST(FileDifferences, TheExtensionIsMatchedInAnyCase) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {".pes", ".PES"}, {".pec", ".Pec"}, {".pcs", ".PCS"}, {".xxx", ".XxX"}, {".dst", ".DST"}};
  for (const auto& [lower, asked] : names) {
    const Bytes expected = Conversion(lower);
    Bytes found = expected;
    // Flipping the lowest bit of the middle byte keeps the size the same, so only the content
    // differs.
    found[found.size() / 2] ^= 0x01;
    EXPECT_EQ(FileDifferences(asked, expected, found, 10), FileDifferences(lower, expected, found, 10))
        << asked;
  }
}

// Every byte is replaced by 0x55 while the length stays the same, and the limit of 4 must give
// exactly 4 lines.
TEST(FileDifferences, AtMostTheAskedNumberOfLines) {
  const Bytes expected = Conversion(".dst");
  Bytes found(expected.size(), 0x55);
  EXPECT_EQ(FileDifferences(".dst", expected, found, 4).size(), 4u);
}

}  // namespace
}  // namespace moraveen
