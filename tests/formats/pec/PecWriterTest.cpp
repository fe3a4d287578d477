/*
 * Checks PecWriter by encoding small patterns and comparing raw bytes at fixed offsets: the
 * signature and label line, the thread list in the 512-byte header section, the 20-byte block
 * header, the stitch data and the trailing icons. A table of EncodingCase rows pins the stitch
 * encoding point by point: short and long moves, jump and trim flags, colour-change bytes and the
 * splitting of long moves. StitchData cuts those bytes out using the length that the block header
 * records. The last test decodes a wide design and checks that every point is reached in order.
 */
#include <gtest/gtest.h>

#include "formats/WriterTestSupport.h"
#include "formats/pec/PecGraphics.h"
#include "formats/pec/PecWriter.h"
#include "support/EmbroideryDecoders.h"

namespace moraveen {
namespace {

using test::Bytes;
using test::Pt;

// The label section starts right after the 8-byte "#PEC0001" signature.
constexpr std::size_t Section = 8;
// The block header follows the 512-byte section; a test below pins it at offset 520.
constexpr std::size_t Block = Section + 512;
// Stitch data starts after the 20-byte block header.
constexpr std::size_t Stitches = Block + 20;

// The stitch data of a PEC file: from the block's stitch start to its length L.
Bytes StitchData(const Bytes& file) {
  // L is a 24-bit little-endian count at block bytes 2..4 that covers the 20 header bytes plus the
  // stitch data. An end-only list gives L = 21 and one data byte.
  const std::size_t L = file[Block + 2] | (file[Block + 3] << 8) | (file[Block + 4] << 16);
  return test::Slice(file, Stitches, L - 20);
}

// One row of the stitch-encoding table; name becomes the gtest parameter name, so it may hold only
// letters, digits and underscores.
struct EncodingCase {
  std::string name;
  std::vector<Pt> points;  // absolute, in pattern units
  Bytes expected;          // the stitch data
};

class PecStitchEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(PecStitchEncoding, WritesExpectedBytes) {
  // Four threads are given so that the colour-change rows never run short of one.
  auto pattern = test::MakePattern(GetParam().points, {0xFF000000, 0xFFFF0000, 0xFF0000FF, 0xFF00FF00});
  EXPECT_EQ(StitchData(test::Encode<PecWriter>(*pattern)), GetParam().expected);
}

// Each move is written x then y. A short form is one 7-bit two's-complement byte, so -63 becomes
// 0x41. If either axis falls outside -63..62, both axes take the long form: 0x8000 plus a 12-bit
// two's-complement value, big-endian, so -64 becomes 0x8FC0. Jumps add 0x2000, and a code-2 point
// before a jump adds 0x1000: (25, -5) becomes B0 19 BF FB. After a jump, a colour change or the
// first stitch moving in both axes is preceded by 00 00. Colour changes are FE B0 followed by 02,
// 01, 02 in turn.
INSTANTIATE_TEST_SUITE_P(
    Table, PecStitchEncoding,
    ::testing::Values(
        EncodingCase{"short_form_limits_62_and_minus_63", {{62, -63}, {62, -63, END}}, {0x3E, 0x41, 0xFF}},
        EncodingCase{"63_needs_the_long_form", {{63, 0}, {63, 0, END}}, {0x80, 0x3F, 0x80, 0x00, 0xFF}},
        EncodingCase{"negative_long_form", {{-64, 100}, {-64, 100, END}}, {0x8F, 0xC0, 0x80, 0x64, 0xFF}},
        EncodingCase{
            "jump_is_always_long_with_flag", {{-1, 2, JUMP}, {-1, 2, END}}, {0xAF, 0xFF, 0xA0, 0x02, 0xFF}},
        EncodingCase{"stitch_after_jump_moving_both_ways_gets_00_00",
                     {{-1, 2, JUMP}, {4, 7}, {4, 7, END}},
                     {0xAF, 0xFF, 0xA0, 0x02, 0x00, 0x00, 0x05, 0x05, 0xFF}},
        EncodingCase{"straight_stitch_after_jump_keeps_flag_for_next",
                     {{-1, 2, JUMP}, {-1, 7}, {4, 12}, {9, 17}, {9, 17, END}},
                     {0xAF, 0xFF, 0xA0, 0x02, 0x00, 0x05, 0x00, 0x00, 0x05, 0x05, 0x05, 0x05, 0xFF}},
        EncodingCase{"colour_change_after_jump",
                     {{10, 10, JUMP}, {10, 10, COLOR_CHANGE}, {10, 10, END}},
                     {0xA0, 0x0A, 0xA0, 0x0A, 0x00, 0x00, 0xFE, 0xB0, 0x02, 0xFF}},
        EncodingCase{"colour_changes_alternate_02_01_02",
                     {{0, 0, COLOR_CHANGE}, {0, 0, COLOR_CHANGE}, {0, 0, COLOR_CHANGE}, {0, 0, END}},
                     {0xFE, 0xB0, 0x02, 0xFE, 0xB0, 0x01, 0xFE, 0xB0, 0x02, 0xFF}},
        EncodingCase{"code_2_absorbs_its_movement", {{7, 7, 2}, {10, 10}, {10, 10, END}}, {0x03, 0x03, 0xFF}},
        // A trim sets the trim flag beside the jump flag of the jump after it, first piece only.
        EncodingCase{"trim_flags_the_jump_after_it",
                     {{5, 5}, {5, 5, 2}, {30, 0, 1}, {30, 0}, {30, 0, END}},
                     {0x05, 0x05, 0xB0, 0x19, 0xBF, 0xFB, 0x00, 0x00, 0xFF}},
        EncodingCase{"trim_flags_only_the_first_piece_of_a_split_jump",
                     {{0, 0, 2}, {3000, 0, 1}, {3000, 0, END}},
                     {0xB5, 0xDC, 0xB0, 0x00, 0xA5, 0xDC, 0xA0, 0x00, 0xFF}},
        EncodingCase{"code_3_absorbs_its_movement", {{7, 7, 3}, {10, 10}, {10, 10, END}}, {0x03, 0x03, 0xFF}},
        EncodingCase{"only_low_8_bits_are_the_command",
                     {{5, 5, 0x100 | JUMP}, {5, 5, END}},
                     {0xA0, 0x05, 0xA0, 0x05, 0xFF}},
        EncodingCase{"fractional_coordinates_round_up_against_reached_position",
                     {{10.2, 0}, {20, 0}, {20, 0, END}},
                     {0x0B, 0x00, 0x09, 0x00, 0xFF}},
        EncodingCase{"code_above_5_ends_without_end_byte", {{5, 5}, {6, 6, 6}, {7, 7}}, {0x05, 0x05}},
        EncodingCase{"points_after_end_are_not_written", {{5, 5, END}, {6, 6}}, {0xFF}},
        EncodingCase{"list_without_end_just_stops", {{5, 5}}, {0x05, 0x05}},
        EncodingCase{"move_of_minus_2048_fits_one_long_form",
                     {{-2048, 0}, {-2048, 0, END}},
                     {0x88, 0x00, 0x80, 0x00, 0xFF}},
        EncodingCase{"long_jump_is_split_never_wrapped",
                     {{5000, 100, JUMP}, {5000, 100, END}},
                     // 3 jumps of (1666, 33), (1667, 33), (1667, 34)
                     {0xA6, 0x82, 0xA0, 0x21, 0xA6, 0x83, 0xA0, 0x21, 0xA6, 0x83, 0xA0, 0x22, 0xFF}},
        EncodingCase{"long_stitch_is_split_never_wrapped",
                     {{-3000, 0}, {-3000, 0, END}},
                     // 2 stitches of -1500
                     {0x8A, 0x24, 0x80, 0x00, 0x8A, 0x24, 0x80, 0x00, 0xFF}}),
    [](const auto& info) { return info.param.name; });

// An END-only pattern is enough because the signature and label line do not depend on the
// stitches.
TEST(PecWriter, FileStartsWithSignatureAndLabelLine) {
  auto pattern = test::MakePattern({{0, 0, END}});
  const Bytes file = test::Encode<PecWriter>(*pattern);
  EXPECT_EQ(test::Slice(file, 0, 8), test::Ascii("#PEC0001"));
  EXPECT_EQ(test::Slice(file, Section, 20), test::Ascii("LA:Untitled        \r"));
  EXPECT_EQ(test::Slice(file, Section + 20, 16), (Bytes{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                                                        0x20, 0x20, 0x20, 0xFF, 0x00, 0x06, 0x26}));
}

// The PEC label ignores pattern->name and always reads Untitled here.
TEST(PecWriter, LabelIsUntitledEvenWhenThePatternHasAName) {
  auto pattern = test::MakePattern({{0, 0, END}});
  pattern->name = "Rose garden";
  const Bytes file = test::Encode<PecWriter>(*pattern);
  EXPECT_EQ(test::Slice(file, Section, 20), test::Ascii("LA:Untitled        \r"));
}

// With no stitches and no threads, no filler thread is added. The count byte at Section + 48 holds
// the thread count minus one, so it reads 0xFF.
TEST(PecWriter, EndOnlyListGivesFFAndLength21AndEmptyThreadHeader) {
  auto pattern = test::MakePattern({{0, 0, END}});
  const Bytes file = test::Encode<PecWriter>(*pattern);
  EXPECT_EQ(StitchData(file), Bytes{0xFF});
  EXPECT_EQ(file[Block + 2], 21);
  EXPECT_EQ(test::Slice(file, Section + 36, 13),
            (Bytes{0x20, 0x20, 0x20, 0x20, 0x64, 0x20, 0x00, 0x20, 0x00, 0x20, 0x20, 0x20, 0xFF}));
  // Every byte after the thread header up to the block header is space padding.
  for (std::size_t i = Section + 49; i < Block; ++i) ASSERT_EQ(file[i], 0x20) << "offset " << i;
  // The whole-design icon and one colour-run icon, both blank.
  ASSERT_EQ(file.size(), Block + 21 + 2 * 228);
  // The icons follow the one stitch byte directly at Block + 21; each takes 228 bytes.
  const auto blank = PecGraphics::getEmpty();
  EXPECT_EQ(test::Slice(file, Block + 21, 228), Bytes(blank.begin(), blank.end()));
  EXPECT_EQ(test::Slice(file, Block + 21 + 228, 228), Bytes(blank.begin(), blank.end()));
}

// The list is written per ThreadList entry, not per distinct thread, so the shared pointer a
// appears twice with the same index.
TEST(PecWriter, HeaderListsOnePecIndexPerThreadAndRepeatsShareTheirIndex) {
  auto pattern = test::MakePattern(
      {{0, 0}, {10, 0, COLOR_CHANGE}, {10, 0}, {20, 0, COLOR_CHANGE}, {20, 0}, {20, 0, END}});
  auto a = std::make_shared<EmbThread>(0xFFFF0000);
  auto b = std::make_shared<EmbThread>(0xFF0000FF);
  pattern->ThreadList = {a, b, a};
  const Bytes file = test::Encode<PecWriter>(*pattern);
  // n - 1, then Red (5), Ultramarine (21), Red.
  EXPECT_EQ(test::Slice(file, Section + 48, 4), (Bytes{2, 5, 21, 5}));
  for (std::size_t i = Section + 52; i < Block; ++i) ASSERT_EQ(file[i], 0x20) << "offset " << i;
  // Pins the 520 that the padding loop above relies on to stop at the block header.
  EXPECT_EQ(Block, 520u);
}

// Two separate EmbThread objects of equal colour count as two threads, unlike the shared a above.
// Only the count byte and the equality of the two indices are checked here, not which index they
// get.
TEST(PecWriter, DistinctThreadsOfOneColourClaimDifferentPecColours) {
  auto pattern = test::MakePattern({{0, 0}, {10, 0, COLOR_CHANGE}, {10, 0}, {10, 0, END}});
  pattern->ThreadList = {std::make_shared<EmbThread>(0xFFFF0000), std::make_shared<EmbThread>(0xFFFF0000)};
  const Bytes file = test::Encode<PecWriter>(*pattern);
  // The second thread claims another PEC colour, but both then map to the later of the two equally
  // near claimed slots.
  EXPECT_EQ(file[Section + 48], 1);
  EXPECT_NE(file[Section + 49], 0x20);
  EXPECT_EQ(file[Section + 49], file[Section + 50]);
}

// Encoding adds the filler to the pattern itself. After Encode the pattern holds one thread
// described as "Random", and the count byte 0 means one thread.
TEST(PecWriter, MissingThreadsAreToppedUpWithFillers) {
  auto pattern = test::MakePattern({{0, 0}, {10, 0}, {10, 0, END}});
  const Bytes file = test::Encode<PecWriter>(*pattern);
  EXPECT_EQ(pattern->getThreadCount(), 1);
  EXPECT_EQ(pattern->ThreadList[0]->GetDescription(), "Random");
  EXPECT_EQ(file[Section + 48], 0);
}

// The bounds run from -10.5 to 300 across and from 20 to 420.2 down; width and height are the
// rounded-up spans. Bytes 0..1, 5..7 and 12..15 are checked as constants.
TEST(PecWriter, BlockHeaderHoldsSizeAndOrigin) {
  auto pattern = test::MakePattern({{-10.5, 20}, {300, 420.2}, {300, 420.2, END}}, {0xFF000000});
  const Bytes file = test::Encode<PecWriter>(*pattern);
  const Bytes header = test::Slice(file, Block, 20);
  EXPECT_EQ(test::Slice(header, 0, 2), (Bytes{0x00, 0x00}));
  EXPECT_EQ(test::Slice(header, 5, 3), (Bytes{0x31, 0xFF, 0xF0}));
  EXPECT_EQ(test::Int16LE(header, 8), 311);   // ceil(310.5)
  EXPECT_EQ(test::Int16LE(header, 10), 401);  // ceil(400.2)
  EXPECT_EQ(test::Slice(header, 12, 4), (Bytes{0xE0, 0x01, 0xB0, 0x01}));
  // 0x9000 - ceil(-10.5) = 0x900A; 0x9000 - 20 = 0x8FEC, both big-endian.
  EXPECT_EQ(test::Slice(header, 16, 4), (Bytes{0x90, 0x0A, 0x8F, 0xEC}));
}

// encode_long_form keeps the low 12 bits in two's complement and sets 0x8000; flagJump adds 0x2000
// on top.
TEST(PecWriter, EncodeLongFormAndFlagJump) {
  EXPECT_EQ(PecWriter::encode_long_form(-1), 0x8FFF);
  EXPECT_EQ(PecWriter::encode_long_form(63), 0x803F);
  EXPECT_EQ(PecWriter::flagJump(PecWriter::encode_long_form(2)), 0xA002);
}

// Moves of 6000 units and more than 2500 exceed one long form, so the writer has to split them,
// and the decoder must still reach each point in order.
TEST(PecWriter, DesignWiderThan2047UnitsDecodesBackToItsPositions) {
  const std::vector<Pt> points{{0, 0},
                               {30, 30},
                               {0, 30},
                               {30, 0},
                               {6000, 0, JUMP},
                               {6030, 30},
                               {6000, 30},
                               {6030, 0},
                               {6030, 0, COLOR_CHANGE},
                               {100, 4000, JUMP},
                               {130, 4030},
                               {-2500, 4030},
                               {-2500, 4030, END}};
  auto pattern = test::MakePattern(points, {0xFFFF0000, 0xFF0000FF});
  const test::PecSection pec = test::DecodePecFile(test::Encode<PecWriter>(*pattern));
  EXPECT_TRUE(test::ReachesInOrder(pec.stitches, test::PointsOf(*pattern, true)));
  // The width is 6030 - (-2500); the height spans 0 to 4030.
  EXPECT_EQ(pec.width, 8530);
  EXPECT_EQ(pec.height, 4030);
  EXPECT_EQ(pec.minX, -2500);
  EXPECT_EQ(pec.minY, 0);
  // Two colour runs plus the whole-design icon give three icons.
  EXPECT_EQ(pec.icons.size(), 3u);
}

}  // namespace
}  // namespace moraveen
