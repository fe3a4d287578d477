/*
 * Checks the stitch-record decoders for PEC, PCS and the xxx format, partly from hand-made byte
 * blocks and partly by writing a two-colour test design with EncodeEmbFile and reading it back.
 * Two parameter tables drive PEC decoding: one pairs stitch bytes with the records they must give,
 * and the other pairs malformed blocks with the exact error text. A third table runs each
 * whole-file decoder on every prefix of a written file and requires an Error that names an offset.
 * The remaining tests pin the colours, record counts and chosen records of the decoded xxx and pcs
 * files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/Error.h"
#include "formats/pcs/PcsStitchData.h"
#include "formats/pec/PecStitchData.h"
#include "formats/xxx/XxxStitchData.h"
#include "output/WriteEmbFile.h"
#include "report/ReportFixtures.h"

namespace moraveen {
namespace {

using Bytes = std::vector<std::uint8_t>;
using C = StitchCommand;

// One decoding case. The lambda at the end of the instantiation turns its name into the gtest test
// name, so the name must be a valid identifier and unique in the table.
struct PecCase {
  std::string name;
  Bytes bytes;
  std::vector<StitchRecord> records;
};

class PecStitchDataDecodes : public ::testing::TestWithParam<PecCase> {};

TEST_P(PecStitchDataDecodes, IntoAbsoluteRecords) {
  // Decodes from offset 0 of the block and compares the whole record vector, so an extra or
  // missing record fails just as a wrong coordinate does.
  EXPECT_EQ(DecodePecStitchData(GetParam().bytes, 0), GetParam().records);
}

// In every expected list the coordinates are running totals rather than per-record moves, and the
// list closes with an End record at the last position reached.
INSTANTIATE_TEST_SUITE_P(
    Table, PecStitchDataDecodes,
    ::testing::Values(
        PecCase{"short_and_long_forms_add_up",
                {0x3E, 0x41, 0x80, 0x3F, 0x8F, 0xFF, 0xFF},
                {{62, -63, C::Stitch}, {125, -64, C::Stitch}, {125, -64, C::End}}},
        PecCase{"a_00_00_before_a_colour_change_closes_the_jump",
                {0xA0, 0x14, 0xA0, 0x00, 0x00, 0x00, 0xFE, 0xB0, 0x02, 0xFF},
                {{20, 0, C::Jump}, {20, 0, C::ColorChange}, {20, 0, C::End}}},
        PecCase{"a_00_00_before_a_stitch_moving_both_ways_closes_the_jump",
                {0xA0, 0x14, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x05, 0xFF},
                {{20, 0, C::Jump}, {20, 0, C::Stitch}, {25, 5, C::Stitch}, {25, 5, C::End}}},
        PecCase{
            "a_00_00_before_a_stitch_moving_one_way_is_a_stitch",
            {0xA0, 0x14, 0xA0, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x05, 0x05, 0xFF},
            {{20, 0, C::Jump}, {20, 0, C::Stitch}, {23, 0, C::Stitch}, {28, 5, C::Stitch}, {28, 5, C::End}}},
        PecCase{"a_00_00_without_a_jump_is_a_stitch",
                {0x00, 0x00, 0x05, 0x05, 0xFF},
                {{0, 0, C::Stitch}, {5, 5, C::Stitch}, {5, 5, C::End}}},
        PecCase{"a_negative_jump", {0xAF, 0xFF, 0xA0, 0x02, 0xFF}, {{-1, 2, C::Jump}, {-1, 2, C::End}}},
        PecCase{"a_trim_flag_gives_a_trim_where_the_jump_starts",
                {0x05, 0x05, 0xB0, 0x19, 0xBF, 0xFB, 0x00, 0x00, 0xFF},
                {{5, 5, C::Stitch}, {5, 5, C::Trim}, {30, 0, C::Jump}, {30, 0, C::Stitch}, {30, 0, C::End}}}),
    [](const auto& info) { return info.param.name; });

// A block the decoder must refuse, with the full text of the Error it must throw, including the
// field and the hexadecimal offset.
struct RefusalCase {
  std::string name;
  Bytes bytes;
  std::string message;
};

class PecStitchDataRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PecStitchDataRefuses, WithTheFieldAndOffset) {
  try {
    DecodePecStitchData(GetParam().bytes, 0);
    // Reached only if decoding returned; an exception of any type other than Error escapes the
    // catch and fails the test as well.
    FAIL() << "no error";
  } catch (const Error& e) {
    // The message is compared whole, so any rewording of the decoder's errors must be mirrored in
    // the table below.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PecStitchDataRefuses,
    ::testing::Values(
        RefusalCase{"long_form_cut_after_its_first_byte",
                    {0x0A, 0x05, 0x8F},
                    "PEC: stitch record: ends after 1 of 2 bytes (offset 0x2)"},
        RefusalCase{
            "no_end_byte", {0x0A, 0x05}, "PEC: stitch data: ends without its end byte FF (offset 0x2)"},
        RefusalCase{"colour_change_without_b0",
                    {0xFE, 0xB1, 0x02, 0xFF},
                    "PEC: colour change: FE is not followed by B0 (offset 0x0)"},
        RefusalCase{"bytes_after_the_end_byte",
                    {0xFF, 0x00},
                    "PEC: stitch data: the end byte FF comes before the end of the block (offset 0x0)"}),
    [](const auto& info) { return info.param.name; });

// Pairs the extension put into the file name given to EncodeEmbFile with the decoder that must
// read the result back; the pes and pec cases share DecodePecFile.
struct TruncationCase {
  std::string name;
  std::string extension;
  std::function<void(const Bytes&)> decode;
};

class DecodersRefuseTruncatedFiles : public ::testing::TestWithParam<TruncationCase> {};

// Every cut of a written file, from nothing to one byte short, is refused with a message that
// names the format and an offset; the whole file decodes.
TEST_P(DecodersRefuseTruncatedFiles, AtEveryLength) {
  const test::ReportDesign d = test::TwoColourDesign();
  // The whole file must decode before any cut is tried, so a failure in the loop points at
  // truncation handling rather than at the encoder.
  const auto bytes =
      EncodeEmbFile("two" + GetParam().extension, d.design, d.colorList, test::CrossSettings());
  ASSERT_TRUE(bytes);
  EXPECT_NO_THROW(GetParam().decode(*bytes));
  // Lengths run from 0 to size minus 1, so a 100-byte file gives 100 prefixes, the empty one
  // first, and none of them may decode.
  for (std::size_t length = 0; length < bytes->size(); ++length) {
    const Bytes cut(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(length));
    try {
      GetParam().decode(cut);
      ADD_FAILURE() << "a cut to " << length << " of " << bytes->size() << " bytes was read";
      // Stops at the first accepted cut, so one bad format does not report every remaining length.
      return;
    } catch (const Error& e) {
      const std::string message = e.what();
      // Only the offset marker is required here, because the rest of the text differs by format
      // and by where the cut falls.
      EXPECT_NE(message.find("(offset 0x"), std::string::npos) << message;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DecodersRefuseTruncatedFiles,
    ::testing::Values(TruncationCase{"pes", ".pes", [](const Bytes& b) { DecodePecFile(b); }},
                      TruncationCase{"pec", ".pec", [](const Bytes& b) { DecodePecFile(b); }},
                      TruncationCase{"pcs", ".pcs", [](const Bytes& b) { DecodePcsFile(b); }},
                      TruncationCase{"xxx", ".xxx", [](const Bytes& b) { DecodeXxxFile(b); }}),
    [](const auto& info) { return info.param.name; });

// The record indexes follow the stitch order of TwoColourDesign under CrossSettings, so changing
// either moves the jump and the colour change.
TEST(XxxStitchData, RecordsArePatternPositionsAndTheThreadColours) {
  const test::ReportDesign d = test::TwoColourDesign();
  const auto bytes = EncodeEmbFile("two.xxx", d.design, d.colorList, test::CrossSettings());
  ASSERT_TRUE(bytes);
  const XxxFileData file = DecodeXxxFile(*bytes);
  EXPECT_EQ(file.threadColors, (std::vector<std::uint32_t>{0xAA0000, 0x00BB00}));
  ASSERT_EQ(file.records.size(), 15u);
  EXPECT_EQ(file.records.front(), (StitchRecord{0, 0, C::Stitch}));
  EXPECT_EQ(file.records[4], (StitchRecord{60, 0, C::Jump}));
  EXPECT_EQ(file.records[9], (StitchRecord{80, 0, C::ColorChange}));
  EXPECT_EQ(file.records.back(), (StitchRecord{40, 20, C::Stitch}));
}

// With trimJumpsMm at 1.0, each long jump gets a Trim record at the position of the stitch before
// it. This takes the count from 15 to 17 and pushes the first jump from index 4 to 5.
TEST(XxxStitchData, TheTrimEscapeIsATrim) {
  const test::ReportDesign d = test::TwoColourDesign();
  const auto bytes =
      EncodeEmbFile("two.xxx", d.design, d.colorList, test::CrossSettings(), nullptr, {.trimJumpsMm = 1.0});
  ASSERT_TRUE(bytes);
  const XxxFileData file = DecodeXxxFile(*bytes);
  // Both jumps are longer than 1 mm: the one within red and the one into green.
  ASSERT_EQ(file.records.size(), 17u);
  EXPECT_EQ(std::ranges::count(file.records, C::Trim, &StitchRecord::command), 2);
  EXPECT_EQ(file.records[3], (StitchRecord{20, 0, C::Stitch}));
  EXPECT_EQ(file.records[4], (StitchRecord{20, 0, C::Trim}));
  EXPECT_EQ(file.records[5], (StitchRecord{60, 0, C::Jump}));
}

// The single colour change names slot 1, which holds the second colour, and a slot past the used
// ones reads as zero.
TEST(PcsStitchData, ColourChangesAnnounceTheirSlot) {
  const test::ReportDesign d = test::TwoColourDesign();
  const auto bytes = EncodeEmbFile("two.pcs", d.design, d.colorList, test::CrossSettings());
  ASSERT_TRUE(bytes);
  const PcsFileData file = DecodePcsFile(*bytes);
  EXPECT_EQ(file.colorNumbers, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(file.slotColors[0], 0xAA0000u);
  EXPECT_EQ(file.slotColors[1], 0x00BB00u);
  EXPECT_EQ(file.slotColors[2], 0u);
  // The second stitch, (20, 20) in tenths, is (12, 690 - 12) in sixths with y up.
  EXPECT_EQ(file.records[1], (StitchRecord{12, 678, C::Stitch}));
}

}  // namespace
}  // namespace moraveen
