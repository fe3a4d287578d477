/*
 * Checks the DST writer byte by byte: the 512-byte text header and its fields, the label taken
 * from the file name, the three-byte record for every move one record can hold, how stitches,
 * jumps, colour changes, trims and the end become records, the largest designs the header fields
 * can count, the refusals just past them, and a read-back of random patterns. Expected move
 * records come from test::DstMoveRecord, which searches every combination of balanced-ternary
 * digits instead of encoding the way the writer does. Each test builds a pattern with
 * test::MakePattern, encodes it with test::Encode<DstWriter> and slices out the bytes it checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/Error.h"
#include "formats/WriterTestSupport.h"
#include "formats/dst/DstReader.h"
#include "formats/dst/DstTestSupport.h"
#include "formats/dst/DstWriter.h"

namespace moraveen {
namespace {

using test::Bytes;
using test::Pt;

// Records start right after this many header bytes; every slice below counts from it.
constexpr std::size_t HeaderSize = 512;
// The pattern command value that the trim_is_left_out case puts between two stitches; the writer
// produces no record for it.
constexpr std::int32_t TRIM = 2;

// Every byte after the header, the end record included.
Bytes Records(const Bytes& file) { return test::Slice(file, HeaderSize, file.size() - HeaderSize); }

// Record `index` counted from the first one after the header, three bytes each: index 1 covers
// file bytes 515 to 517.
Bytes RecordAt(const Bytes& file, std::size_t index) { return test::Slice(file, HeaderSize + 3 * index, 3); }

// Turns a helper's three-byte array into Bytes so that EXPECT_EQ compares like types.
Bytes AsBytes(const test::DstBytes& record) { return Bytes(record.begin(), record.end()); }

// Two colours: the first stitch is 16 left of and 31 above the centre (25.5, 50.5 rounded away
// from zero), the second colour starts 61 below the needle.
TEST(DstWriter, HeaderFieldsOfASmallDesign) {
  // With the centre at (26, 51), the right edge 41 gives +X 15 and the bottom 81 gives -Y 30; the
  // last needle point (41, 81) is written as AX +15 and AY -30, because the file's y axis points
  // up.
  auto pattern =
      test::MakePattern({{10, 20}, {41, 20}, {41, 20, COLOR_CHANGE}, {41, 81}, {41, 81, END}}, {0xFF000000});
  // The label is the base name without its extension, padded to 16 characters, so neither the
  // folder nor ".dst" appears.
  pattern->filename = "designs/Rose garden.dst";
  const Bytes file = test::Encode<DstWriter>(*pattern);
  // Seven three-byte records follow the header, yet the ST field says 6, so the end record is not
  // counted.
  ASSERT_EQ(file.size(), HeaderSize + 7 * 3);
  // Each field sits at a fixed offset and ends with a carriage return. The offsets run on without
  // gaps, so a field of the wrong width would shift every field after it.
  const struct {
    const char* field;
    std::size_t offset;
    std::string bytes;
  } fields[] = {
      {"label", 0, "LA:Rose garden     \r"},
      {"records", 20, "ST:      6\r"},
      {"colour changes", 31, "CO:  1\r"},
      {"right", 38, "+X:   15\r"},
      {"left", 47, "-X:   16\r"},
      {"top", 56, "+Y:   31\r"},
      {"bottom", 65, "-Y:   30\r"},
      {"last x", 74, "AX:+   15\r"},
      {"last y", 84, "AY:-   30\r"},
      {"linked x", 94, "MX:+    0\r"},
      {"linked y", 104, "MY:+    0\r"},
      {"previous", 114, "PD:******\r"},
      {"end of text", 124, "\x1A"},
  };
  // The field name goes into the failure message so that a mismatch says which field is wrong.
  for (const auto& f : fields) {
    EXPECT_EQ(test::Slice(file, f.offset, f.bytes.size()), test::Ascii(f.bytes)) << f.field;
  }
  // After the 0x1A at 124, the header is spaces up to byte 512.
  EXPECT_EQ(test::Slice(file, 125, HeaderSize - 125), Bytes(HeaderSize - 125, ' '));
  // Seven records for five pattern points: the writer adds a move from the centre to the first
  // stitch and a move to where the second colour starts, and the records end with the end record.
  EXPECT_EQ(Records(file), (Bytes{0x86, 0xA9, 0x83, 0x00, 0x00, 0x03, 0x01, 0x05, 0x03, 0x00, 0x00,
                                  0xC3, 0x50, 0xA0, 0x93, 0x00, 0x00, 0x03, 0x00, 0x00, 0xF3}));
}

// With no points, every bound and both last positions are zero and shown with a plus sign, and
// only the end record follows the header.
TEST(DstWriter, EmptyPatternIsTheHeaderAndTheEndRecord) {
  auto pattern = test::MakePattern({});
  pattern->filename = "empty.dst";
  std::string expected =
      "LA:empty           \rST:      0\rCO:  0\r+X:    0\r-X:    0\r+Y:    0\r-Y:    0\rAX:+    0\r"
      "AY:+    0\rMX:+    0\rMY:+    0\rPD:******\r\x1A";
  // Pads the text out to the 512-byte header with spaces.
  expected.resize(HeaderSize, ' ');
  // Built with an explicit length of 3 because the record starts with NUL bytes, where a plain
  // literal would stop.
  expected += std::string("\x00\x00\xF3", 3);
  EXPECT_EQ(test::Encode<DstWriter>(*pattern), test::Ascii(expected));
}

struct LabelCase {
  std::string name;
  std::string fileName;
  std::string label;  // 16 characters
};

class DstLabel : public ::testing::TestWithParam<LabelCase> {};

// The label's 16 characters follow the three-character "LA:" prefix, hence offset 3.
TEST_P(DstLabel, IsTheBaseNameCutAndPadded) {
  auto pattern = test::MakePattern({{0, 0}});
  pattern->filename = GetParam().fileName;
  EXPECT_EQ(test::Slice(test::Encode<DstWriter>(*pattern), 3, 16), test::Ascii(GetParam().label));
}

// Only the first 16 characters are kept and only the last extension is dropped. Backslashes
// separate folders too. Each non-ASCII character becomes one underscore whatever its byte length
// (a two-byte one and a four-byte one here), a control character becomes an underscore, and no
// file name gives 16 spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, DstLabel,
    ::testing::Values(LabelCase{"cut_to_16_characters", "out/abcdefghijklmnopqrstuvwxyz.dst",
                                "abcdefghijklmnop"},
                      LabelCase{"last_extension_only", "rose.v2.dst", "rose.v2         "},
                      LabelCase{"backslash_folders", R"(C:\Designs\heart.dst)", "heart           "},
                      LabelCase{"non_ascii_character_becomes_one_underscore",
                                "R\xC3\xB6se \xF0\x9F\x8C\xB9.dst", "R_se _          "},
                      LabelCase{"control_character_becomes_underscore", "a\tb.dst", "a_b             "},
                      LabelCase{"no_file_name", "", "                "}),
    [](const auto& info) { return info.param.name; });

// Every value a record holds, on each axis and in both directions: (0,0), (v,0), (0,0), (-v,0) is
// centred on the first stitch, so record 1 moves by +v and records 2 and 3 by -v.
class DstTernary : public ::testing::TestWithParam<int> {};

// Only records 1 and 2 are checked: record 1 carries the whole move v and record 2 the whole way
// back, so each value is shown to fit in one record in both directions.
TEST_P(DstTernary, AcrossAndUp) {
  const int v = GetParam();
  auto across = test::MakePattern({{0, 0}, {double(v), 0}, {0, 0}, {double(-v), 0}});
  const Bytes acrossFile = test::Encode<DstWriter>(*across);
  // The expected record is the one digit combination whose terms add up to v, found by the table
  // search and not by the writer's own encoding.
  EXPECT_EQ(RecordAt(acrossFile, 1), AsBytes(test::DstMoveRecord(v, 0)));
  EXPECT_EQ(RecordAt(acrossFile, 2), AsBytes(test::DstMoveRecord(-v, 0)));
  // The file's y axis points up: a pattern point below is a negative move.
  auto up = test::MakePattern({{0, 0}, {0, double(-v)}, {0, 0}, {0, double(v)}});
  const Bytes upFile = test::Encode<DstWriter>(*up);
  EXPECT_EQ(RecordAt(upFile, 1), AsBytes(test::DstMoveRecord(0, v)));
  EXPECT_EQ(RecordAt(upFile, 2), AsBytes(test::DstMoveRecord(0, -v)));
}

// Range stops before 122, so the values are -121 to 121. That is 243 values, one per combination
// of five ternary digits, with 121 = 1 + 3 + 9 + 27 + 81. Zero is named plus_0.
INSTANTIATE_TEST_SUITE_P(EveryMove, DstTernary, ::testing::Range(-121, 122), [](const auto& info) {
  return (info.param < 0 ? "minus_" : "plus_") + std::to_string(std::abs(info.param));
});

struct SequenceCase {
  std::string name;
  std::vector<Pt> points;
  Bytes records;  // after the header, the end record included
};

class DstSequence : public ::testing::TestWithParam<SequenceCase> {};

// Compares every byte after the header, so an extra or missing record fails even when the other
// records match.
TEST_P(DstSequence, Records) {
  auto pattern = test::MakePattern(GetParam().points);
  EXPECT_EQ(Records(test::Encode<DstWriter>(*pattern)), GetParam().records);
}

// The origin is the centre of the points' bounds; the file starts there.
INSTANTIATE_TEST_SUITE_P(
    Table, DstSequence,
    ::testing::Values(SequenceCase{"jump_to_the_first_stitch_then_plus_12_minus_64",
                                   {{0, 0}, {12, 64}},
                                   {0x68, 0x61, 0x83, 0x00, 0x00, 0x03, 0x54, 0x21, 0x13, 0x00, 0x00, 0xF3}},
                      SequenceCase{"long_jumps_split_into_equal_steps_that_land_exactly",
                                   {{0, 0}, {250, 0, JUMP}, {250, 0}},
                                   {0x08, 0x04, 0x8B, 0x09, 0x04, 0x8B, 0x00, 0x00, 0x03, 0x02, 0x01, 0x87,
                                    0x00, 0x01, 0x87, 0x02, 0x01, 0x87, 0x00, 0x00, 0x03, 0x00, 0x00, 0xF3}},
                      SequenceCase{"long_stitch_split_along_its_line",
                                   {{0, 0}, {300, 100}},
                                   {0x84, 0x62, 0x8B, 0x84, 0x62, 0x8B, 0x00, 0x00, 0x03, 0x19, 0x94,
                                    0x07, 0x59, 0x94, 0x07, 0x19, 0x94, 0x07, 0x00, 0x00, 0xF3}},
                      SequenceCase{"halves_round_away_from_the_centre",
                                   {{-0.5, 0}, {0.5, 0}},
                                   {0x02, 0x00, 0x83, 0x00, 0x00, 0x03, 0x02, 0x01, 0x03, 0x00, 0x00, 0xF3}},
                      SequenceCase{"jump_between_stitches_stays_a_jump",
                                   {{-10, 0}, {0, 0, JUMP}, {10, 0}},
                                   {0x0A, 0x00, 0x83, 0x00, 0x00, 0x03, 0x05, 0x00, 0x83, 0x05, 0x00, 0x03,
                                    0x00, 0x00, 0xF3}},
                      SequenceCase{"jumps_before_the_first_stitch_reach_it",
                                   {{-10, 0, JUMP}, {10, 0}},
                                   {0x0A, 0x00, 0x83, 0x0A, 0x05, 0x83, 0x00, 0x00, 0x03, 0x00, 0x00, 0xF3}},
                      SequenceCase{"colour_change_where_the_next_colour_starts_needs_no_jump",
                                   {{-10, 0}, {10, 0}, {10, 0, COLOR_CHANGE}, {10, 0}, {-10, 0}},
                                   {0x0A, 0x00, 0x83, 0x00, 0x00, 0x03, 0x0A, 0x05, 0x03, 0x00, 0x00,
                                    0xC3, 0x00, 0x00, 0x03, 0x05, 0x0A, 0x03, 0x00, 0x00, 0xF3}},
                      SequenceCase{"trim_is_left_out",
                                   {{-10, 0}, {0, 0, TRIM}, {10, 0}},
                                   {0x0A, 0x00, 0x83, 0x00, 0x00, 0x03, 0x0A, 0x05, 0x03, 0x00, 0x00, 0xF3}},
                      SequenceCase{"nothing_after_the_end",
                                   {{-10, 0}, {10, 0}, {10, 0, END}, {0, 0}},
                                   {0x0A, 0x00, 0x83, 0x00, 0x00, 0x03, 0x0A, 0x05, 0x03, 0x00, 0x00, 0xF3}}),
    [](const auto& info) { return info.param.name; });

// A stitch at the left edge (827 jumps from the centre), 6049 crossings to the other edge 199998
// away (1653 jumps each), then 21000 back (174): 9999999 records.
std::vector<Pt> AllRecordsTheHeaderCounts() {
  // The bounds are -99999 to 99999, so the centre is 0. At most 121 per record, 99999 takes 827
  // records (826 x 121 = 99946 falls short), each crossing of 199998 takes 1653, and the 21000
  // back from 99999 to 78999 takes 174: 827 + 1 stitch + 6049 x 1653 + 174 = 9999999.
  std::vector<Pt> list{{-99999, 0}};
  // Odd i goes to the right edge and even i to the left. Since 6049 is odd, the last crossing ends
  // at 99999, where the move of 21000 back starts.
  for (int i = 1; i <= 6049; ++i) list.push_back({i % 2 ? 99999.0 : -99999.0, 0, JUMP});
  list.push_back({78999, 0, JUMP});
  return list;
}

std::vector<Pt> OneRecordMore() {
  std::vector<Pt> list = AllRecordsTheHeaderCounts();
  // A colour change at the final position adds one record without moving, which makes 10000000.
  list.push_back({78999, 0, COLOR_CHANGE});
  return list;
}

std::vector<Pt> ColourChanges(int count) {
  // The stitch sits on the centre, so no move comes before it: 999 changes give ST 1000 (the
  // stitch plus the changes) and CO 999.
  std::vector<Pt> list{{0, 0}};
  for (int i = 0; i < count; ++i) list.push_back({0, 0, COLOR_CHANGE});
  return list;
}

struct FitCase {
  std::string name;
  std::vector<Pt> points;
  std::size_t offset;
  std::string fields;  // header bytes from `offset`
};

class DstFits : public ::testing::TestWithParam<FitCase> {};

// Besides the fields, the file must still end with the end record, so a design at the limit keeps
// its end.
TEST_P(DstFits, WrittenWithTheFullFields) {
  auto pattern = test::MakePattern(GetParam().points);
  const Bytes file = test::Encode<DstWriter>(*pattern);
  EXPECT_EQ(test::Slice(file, GetParam().offset, GetParam().fields.size()), test::Ascii(GetParam().fields));
  EXPECT_EQ(test::Slice(file, file.size() - 3, 3), (Bytes{0x00, 0x00, 0xF3}));
}

// In the last case the bounds are symmetric, so the centre is 0, and the last point (99999, 99999)
// lies right of and below it, hence AX +99999 and AY -99999.
INSTANTIATE_TEST_SUITE_P(
    Table, DstFits,
    ::testing::Values(FitCase{"9999999_records", AllRecordsTheHeaderCounts(), 20, "ST:9999999\rCO:  0\r"},
                      FitCase{"999_colour_changes", ColourChanges(999), 20, "ST:   1000\rCO:999\r"},
                      FitCase{"99999_on_every_side",
                              {{-99999, -99999}, {99999, 99999}},
                              38,
                              "+X:99999\r-X:99999\r+Y:99999\r-Y:99999\rAX:+99999\rAY:-99999\r"}),
    [](const auto& info) { return info.param.name; });

// What a refusal of a design too large for the fields says to do.
const std::string SmallerDesign =
    "; split the design into hoopings (--split), use smaller crosses (--cross-width, --cross-height), or "
    "choose another format";

struct RefusalCase {
  std::string name;
  std::vector<Pt> points;
  std::string message;
};

class DstRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Write is called through the Writer base reference. If no Error is thrown the test fails, and the
// output must stay empty, so the limits are checked before any byte is written.
TEST_P(DstRefusals, BeforeAnyByte) {
  auto pattern = test::MakePattern(GetParam().points);
  DstWriter writer;
  Bytes bytes;
  try {
    static_cast<Writer&>(writer).Write(*pattern, bytes);
    ADD_FAILURE() << "written";
  } catch (const Error& e) {
    // In the right_edge case, the bounds -200000 to -1 put the centre at -100000.5, which rounds
    // away from zero to -100001. The right edge then lies 100000 units out, reported as 10000.0
    // mm, one unit being 0.1 mm.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
  EXPECT_TRUE(bytes.empty());
}

// The centre rounds away from zero, so each pair is one unit too wide on one side only.
INSTANTIATE_TEST_SUITE_P(
    Table, DstRefusals,
    ::testing::Values(
        RefusalCase{"10000000_records", OneRecordMore(),
                    "DST holds up to 9999999 records; this one has 10000000; split the design into hoopings "
                    "(--split), "
                    "sew connected cells in runs (--optimize-order), or choose another format"},
        RefusalCase{
            "1000_colour_changes", ColourChanges(1000),
            "DST holds up to 999 colour changes; this one has 1000; split the design into hoopings (--split) "
            "or choose another format"},
        RefusalCase{
            "right_edge",
            {{-1, 0}, {-200000, 0}},
            "DST holds designs whose right edge from the centre lies from 0.0 to 9999.9 mm; this one's "
            "lies at 10000.0 mm" +
                SmallerDesign},
        RefusalCase{
            "left_edge",
            {{0, 0}, {199999, 0}},
            "DST holds designs whose left edge from the centre lies from -9999.9 to 0.0 mm; this one's "
            "lies at -10000.0 mm" +
                SmallerDesign},
        RefusalCase{"top_edge",
                    {{0, 0}, {0, 199999}},
                    "DST holds designs whose top edge from the centre lies from 0.0 to 9999.9 mm; this one's "
                    "lies at 10000.0 mm" +
                        SmallerDesign},
        RefusalCase{"bottom_edge",
                    {{0, -1}, {0, -200000}},
                    "DST holds designs whose bottom edge from the centre lies from -9999.9 to 0.0 mm; this "
                    "one's lies at -10000.0 mm" +
                        SmallerDesign}),
    [](const auto& info) { return info.param.name; });

// Random whole-unit patterns: short stitches, jumps anywhere within 300 mm, colour changes.
TEST(DstWriter, RandomPatternsReadBackToTheirStitches) {
  // A fixed seed keeps the 50 rounds the same on every run, so a failing round can be replayed
  // from its number.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // shortMove stays within the 121 one record can carry, and anywhere spans 3000 units, the 300
    // mm of the comment above.
    std::uniform_int_distribution<int> shortMove(-121, 121);
    std::uniform_int_distribution<int> anywhere(-1500, 1500);
    // A kind of 0 gives a colour change (1 in 20), 1 to 3 give a jump anywhere (3 in 20), and the
    // rest give a short stitch.
    std::uniform_int_distribution<int> kind(0, 19);
    std::vector<Pt> points{{double(anywhere(random)), double(anywhere(random))}};
    for (int i = 0; i < 300; ++i) {
      const Pt& at = points.back();
      const int k = kind(random);
      if (k == 0) {
        points.push_back({at.x, at.y, COLOR_CHANGE});
      } else if (k < 4) {
        points.push_back({double(anywhere(random)), double(anywhere(random)), JUMP});
      } else {
        points.push_back({at.x + shortMove(random), at.y + shortMove(random)});
      }
    }
    // Ends the pattern with END at its last point.
    points.push_back({points.back().x, points.back().y, END});
    auto pattern = test::MakePattern(points);
    const Bytes file = test::Encode<DstWriter>(*pattern);
    // The comparison uses positions relative to the first stitch, because the file's origin is the
    // design centre and not the pattern's origin.
    const auto read = ReadDstData(file, "random.dst");
    EXPECT_EQ(test::StitchesFromFirst(*read), test::StitchesFromFirst(*pattern));
    // The last command read back must be END, so the end record survives the round trip.
    EXPECT_EQ(read->getData(read->size() - 1), END);
  }
}

}  // namespace
}  // namespace moraveen
