/*
 * Checks XxxWriter by slicing the written file. It has a 256-byte header holding counts, bounds
 * and the end-of-stitches offset at byte 252, then the moves from byte 256 to that offset, then a
 * colour table. The move table fixes the short, long and escape forms, with moves measured from
 * the hoop centre (1250, 2250). The last test decodes a whole file back to its points.
 */
#include <gtest/gtest.h>

#include "formats/WriterTestSupport.h"
#include "formats/xxx/XxxWriter.h"
#include "support/EmbroideryDecoders.h"

namespace moraveen {
namespace {

using test::Bytes;
using test::Pt;

// The moves begin right after the 256-byte header.
constexpr std::size_t StitchStart = 256;

Bytes StitchData(const Bytes& file) {
  // E, an int32 at byte 252, is the offset just past the last move, so the slice holds only the
  // moves.
  const auto E = static_cast<std::size_t>(test::Int32LE(file, 252));
  return test::Slice(file, StitchStart, E - StitchStart);
}

struct MoveCase {
  std::string name;
  std::vector<Pt> points;
  Bytes expected;
};

class XxxMoves : public ::testing::TestWithParam<MoveCase> {};

// A move of up to 123 units is two signed bytes, dx and then -dy. Larger moves take 0x7D followed
// by dx and -dy as little-endian int16. Jumps, code 2 and colour changes put 0x7F and a code byte
// (01, 03, 08) before their move. END and code 3 stop the data. Positions round up, so 1250.2 is
// written as 1251 and the next move as 9.
TEST_P(XxxMoves, StitchData) {
  auto pattern = test::MakePattern(GetParam().points, {0xFF000000});
  EXPECT_EQ(StitchData(test::Encode<XxxWriter>(*pattern)), GetParam().expected);
}

// Points start at the hoop centre (1250, 2250), where moves are measured from.
INSTANTIATE_TEST_SUITE_P(
    Table, XxxMoves,
    ::testing::Values(
        MoveCase{"first_stitch_at_origin_is_long", {{0, 0}}, {0x7D, 0x1E, 0xFB, 0xCA, 0x08}},
        MoveCase{"short_move_negates_dy", {{0, 0}, {10, 20}}, {0x7D, 0x1E, 0xFB, 0xCA, 0x08, 0x0A, 0xEC}},
        MoveCase{"123_is_still_short", {{1250, 2250}, {1373, 2127}}, {0x00, 0x00, 0x7B, 0x7B}},
        MoveCase{"124_is_long", {{1250, 2250}, {1374, 2250}}, {0x00, 0x00, 0x7D, 0x7C, 0x00, 0x00, 0x00}},
        MoveCase{"jump_escape", {{1250, 2250}, {1255, 2255, JUMP}}, {0x00, 0x00, 0x7F, 0x01, 0x05, 0xFB}},
        MoveCase{"code_2_escape", {{1250, 2250}, {1251, 2250, 2}}, {0x00, 0x00, 0x7F, 0x03, 0x01, 0x00}},
        MoveCase{"colour_change_escape",
                 {{1250, 2250}, {1250, 2249, COLOR_CHANGE}},
                 {0x00, 0x00, 0x7F, 0x08, 0x00, 0x01}},
        MoveCase{"end_stops_the_data", {{1250, 2250}, {1251, 2251, END}, {1260, 2260}}, {0x00, 0x00}},
        MoveCase{"code_3_stops_the_data", {{1250, 2250}, {1251, 2251, 3}, {1260, 2260}}, {0x00, 0x00}},
        MoveCase{"fractions_round_up_against_the_reached_position",
                 {{1250.2, 2250}, {1260, 2250}},
                 {0x01, 0x00, 0x09, 0x00}}),
    [](const auto& info) { return info.param.name; });

// The bounds span -20.5..300 by 10..400.5. The int32 at 23 is the point count minus one and the
// one at 39 the thread count; 49 and 51 hold the last point (120, 200).
TEST(XxxWriter, HeaderFields) {
  auto pattern = test::MakePattern({{-20.5, 10}, {300, 400.5}, {120, 200, END}}, {0xFF000000, 0xFF0000FF});
  const Bytes file = test::Encode<XxxWriter>(*pattern);
  EXPECT_EQ(test::Slice(file, 0, 23), Bytes(23, 0));
  EXPECT_EQ(test::Int32LE(file, 23), 2);
  EXPECT_EQ(test::Slice(file, 27, 12), Bytes(12, 0));
  EXPECT_EQ(test::Int32LE(file, 39), 2);
  EXPECT_EQ(test::Int16LE(file, 43), 0);
  EXPECT_EQ(test::Int16LE(file, 45), 321);  // ceil(320.5)
  EXPECT_EQ(test::Int16LE(file, 47), 391);  // ceil(390.5)
  EXPECT_EQ(test::Int16LE(file, 49), 120);
  EXPECT_EQ(test::Int16LE(file, 51), 200);
  EXPECT_EQ(test::Int16LE(file, 53), 20);   // -ceil(-20.5)
  EXPECT_EQ(test::Int16LE(file, 55), 401);  // ceil(400.5)
  EXPECT_EQ(test::Slice(file, 57, 185), Bytes(185, 0));
  EXPECT_EQ(test::Slice(file, 242, 10), (Bytes{0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(XxxWriter, EndFieldPointsPastTheStitchData) {
  auto pattern = test::MakePattern({{0, 0}, {10, 20}, {500, 20, JUMP}, {500, 20, END}});
  const Bytes file = test::Encode<XxxWriter>(*pattern);
  // The 490-unit jump needs the escape plus the long form.
  const test::XxxFile xxx = test::DecodeXxxFile(file);
  // 5 + 2 + (2 + 5) bytes of moves.
  EXPECT_EQ(xxx.endMarkerOffset, 256 + 14);
}

// threads is how many colours to give; zeroEntries is how many empty four-byte entries pad the
// table to 21.
struct ColorTableCase {
  std::string name;
  int threads;
  std::size_t zeroEntries;
};

class XxxColorTable : public ::testing::TestWithParam<ColorTableCase> {};

TEST_P(XxxColorTable, EntriesThenZeroesThenTrailer) {
  std::vector<TAlphaColor> colors;
  for (int k = 0; k < GetParam().threads; ++k)
    colors.push_back(0xFF000000u | static_cast<std::uint32_t>(0x010203 * (k + 1)));
  auto pattern = test::MakePattern({{0, 0}, {0, 0, END}}, colors);
  const Bytes file = test::Encode<XxxWriter>(*pattern);
  const auto E = static_cast<std::size_t>(test::Int32LE(file, 252));
  // The table starts at E with six fixed bytes, then each colour as 0, R, G, B, then zero entries
  // up to 21 in all, then a six-byte trailer. Lists longer than 21 are written whole with no
  // padding.
  Bytes expected{0x7F, 0x7F, 0x02, 0x14, 0x00, 0x00};
  for (TAlphaColor c : colors) {
    for (std::uint8_t b : {std::uint8_t{0}, std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)})
      expected.push_back(b);
  }
  expected.resize(expected.size() + 4 * GetParam().zeroEntries, 0);
  for (std::uint8_t b : {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x01}) expected.push_back(b);
  EXPECT_EQ(test::Slice(file, E, file.size() - E), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, XxxColorTable,
                         ::testing::Values(ColorTableCase{"three_threads", 3, 18},
                                           ColorTableCase{"no_threads", 0, 21},
                                           ColorTableCase{"twenty_one_threads", 21, 0},
                                           ColorTableCase{"more_than_twenty_one", 23, 0}),
                         [](const auto& info) { return info.param.name; });

// The colour change shows in the decoded moves at (300, 0) and END does not, yet the count field
// still counts all nine points minus one.
TEST(XxxWriter, WholeFileDecodesBackToPositions) {
  const std::vector<Pt> points{{0, 0},
                               {30, 30},
                               {0, 30},
                               {30, 0, JUMP},
                               {300, 0},
                               {300, 0, COLOR_CHANGE},
                               {3000, 4000, JUMP},
                               {3030, 4030},
                               {3030, 4030, END}};
  auto pattern = test::MakePattern(points, {0xFF000000, 0xFFFFFFFF});
  const test::XxxFile xxx = test::DecodeXxxFile(test::Encode<XxxWriter>(*pattern));
  EXPECT_EQ(test::ToString(xxx.stitches),
            "stitch(0,0) stitch(30,30) stitch(0,30) jump(30,0) stitch(300,0) colour(300,0) jump(3000,4000) "
            "stitch(3030,4030) ");
  EXPECT_EQ(xxx.pointsMinusOne, 8);
  EXPECT_EQ(xxx.threadCount, 2);
}

}  // namespace
}  // namespace moraveen
