/*
 * Checks PesWriter's output for versions 1 and 6, both full and truncated. The tests cover the
 * signature and header fields, the PEC section offset stored at byte 8, the CEmbOne and CSewSeg
 * objects with their colour log, and the version-6 thread records and appendix. Small helpers
 * build expected little-endian byte runs. Most tests compare raw slices at fixed offsets, while
 * the segment-table and trim tests decode whole files. Other tests check that writing with a
 * second thread or into a sink in pieces gives identical bytes, and that an unsupported version or
 * a colour change without a thread throws Error.
 */
#include <gtest/gtest.h>

#include "common/Error.h"
#include "formats/WriterTestSupport.h"
#include "formats/WriterThreads.h"
#include "formats/pes/PesEmbObject.h"
#include "formats/pes/PesWriter.h"
#include "support/EmbroideryDecoders.h"

namespace moraveen {
namespace {

using test::Bytes;
using test::Pt;

constexpr TAlphaColor Red = 0xFFFF0000;    // PEC 5
constexpr TAlphaColor Blue = 0xFF0000FF;   // PEC 21
constexpr TAlphaColor Black = 0xFF000000;  // PEC 20

// Builds a writer for a given version and truncated flag. test::Encode<PesWriter> uses the default
// writer, which the tests show to be full version 1.
Bytes EncodePes(EmbPattern& pattern, std::int32_t version, bool truncated) {
  PesWriter writer(version, truncated);
  return test::Encode(writer, pattern);
}

// Each value is cut to its low 16 bits, low byte first, so a negative int such as -100 gives its
// two's-complement bytes 9C FF.
Bytes Le16(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  return out;
}

// Each value becomes four bytes, low byte first. Float fields are passed as their IEEE-754 bit
// patterns, for example 0x3F800000 for 1.0.
Bytes Le32(std::initializer_list<std::uint32_t> values) {
  Bytes out;
  for (std::uint32_t v : values) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  }
  return out;
}

// Concatenates the byte runs in the order given.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The PEC section's stitch data may be encoded on a second thread; the file must not tell, nor
// may a file written into a sink in pieces differ from one written whole.
TEST(PesWriter, SecondThreadAndSinkWriteTheSameBytes) {
  // 200000 points, with a jump every 997 points (point 0 included) and a colour change every 20011
  // points that are not jumps, so the output passes 1 MiB.
  std::vector<Pt> points;
  for (int i = 0; i < 200000; ++i) {
    const std::int32_t cmd = i % 997 == 0 ? JUMP : (i % 20011 == 0 ? COLOR_CHANGE : STITCH);
    points.push_back({static_cast<double>((i * 37) % 3000), static_cast<double>((i * 53) % 2000), cmd});
  }
  points.push_back({0, 0, END});
  auto pattern = test::MakePattern(points, {0xC00000, 0x00A000, 0x0000C0});
  // The same pattern is encoded with the second thread off and then on; the switch stays on for
  // the sink write below.
  SetWriterMayUseSecondThread(false);
  const Bytes alone = test::Encode<PesWriter>(*pattern);
  SetWriterMayUseSecondThread(true);
  const Bytes withSecondThread = test::Encode<PesWriter>(*pattern);
  EXPECT_EQ(withSecondThread, alone);
  // A sink that appends pieces and lets the writer overwrite bytes it has already appended. patch
  // needs offset plus the patch length to lie within what was appended.
  struct Collected final : ByteSink {
    Bytes bytes;
    void append(std::span<const std::uint8_t> more) override {
      bytes.insert(bytes.end(), more.begin(), more.end());
    }
    void patch(std::uint64_t offset, std::span<const std::uint8_t> over) override {
      std::copy(over.begin(), over.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    }
  } sink;
  PesWriter writer;
  writer.Write(*pattern, sink);
  EXPECT_GT(sink.bytes.size(), 1u << 20) << "large enough to be handed on in pieces";
  EXPECT_EQ(sink.bytes, alone);
}

// Without arguments the writer produces full version 1. Bytes 12..21 hold five int16 fields, and
// the int32 at byte 8 gives the offset S where the PEC section's "LA:" label begins.
TEST(PesWriter, DefaultIsFullVersion1WithThePecSectionAtTheRecordedOffset) {
  auto pattern = test::MakePattern({{0, 0}, {30, 30}, {30, 30, END}}, {Black});
  const Bytes file = test::Encode<PesWriter>(*pattern);
  EXPECT_EQ(test::Slice(file, 0, 8), test::Ascii("#PES0001"));
  EXPECT_EQ(test::Slice(file, 12, 10), Le16({1, 1, 1, 0xFFFF, 0}));
  const auto S = static_cast<std::size_t>(test::Int32LE(file, 8));
  EXPECT_EQ(test::Slice(file, S, 3), test::Ascii("LA:"));
  const test::PesFile pes = test::DecodePesFile(file);
  EXPECT_EQ(pes.pec.stitches.back(), (test::Decoded{30, 30, test::Cmd::End}));
}

// With no points the third header field is 0 and neither 0xFFFF nor an embroidery object follows,
// so the PEC section starts at offset 22, the end of the header.
TEST(PesWriter, EmptyStitchListHasNoEmbroideryObject) {
  auto pattern = test::MakePattern({});
  const Bytes file = test::Encode<PesWriter>(*pattern);
  EXPECT_EQ(test::Int32LE(file, 8), 22);
  EXPECT_EQ(test::Slice(file, 12, 10), Le16({1, 1, 0, 0, 0}));
  EXPECT_EQ(test::Slice(file, 22, 3), test::Ascii("LA:"));
}

// Truncated version 1 keeps only the 8-byte signature, the offset 0x16 = 22 and ten zero bytes
// before the PEC section.
TEST(PesWriter, TruncatedVersion1IsHeaderAndPecSection) {
  auto pattern = test::MakePattern({{0, 0}, {30, 30}, {30, 30, END}}, {Black});
  const Bytes file = EncodePes(*pattern, 1, true);
  EXPECT_EQ(test::Slice(file, 0, 22), Cat({test::Ascii("#PES0001"), {0x16, 0, 0, 0}, Bytes(10, 0)}));
  EXPECT_EQ(test::Slice(file, 22, 3), test::Ascii("LA:"));
  EXPECT_NO_THROW(test::DecodePecSection(file, 22));
}

// Version 5 is rejected before any byte reaches the output vector, so the failed write leaves it
// empty.
TEST(PesWriter, UnsupportedVersionIsAnErrorAndWritesNothing) {
  auto pattern = test::MakePattern({{0, 0, END}});
  PesWriter writer(5);
  Bytes bytes;
  EXPECT_THROW(static_cast<Writer&>(writer).Write(*pattern, bytes), Error);
  EXPECT_TRUE(bytes.empty());
}

// The name is written as a length byte (4) followed by "Rose". The six int32 at byte 62 are the
// floats 1, 0, 0, 1, 0, 0, an identity transform.
TEST(PesWriter, Version6HeaderForRose) {
  auto pattern = test::MakePattern({{0, 0}, {10, 10}, {10, 10, END}}, {Black});
  pattern->name = "Rose";
  const Bytes file = EncodePes(*pattern, 6, false);
  EXPECT_EQ(test::Slice(file, 0, 8), test::Ascii("#PES0060"));
  EXPECT_EQ(test::Slice(file, 12, 13),
            (Bytes{0x01, 0x00, 0x30, 0x32, 0x04, 0x52, 0x6F, 0x73, 0x65, 0, 0, 0, 0}));
  EXPECT_EQ(test::Slice(file, 25, 36),
            Le16({0, 0, 100, 100, 0, 200, 200, 100, 100, 100, 7, 19, 1, 1, 0, 100, 1, 0}));
  EXPECT_EQ(file[61], 0);
  EXPECT_EQ(test::Slice(file, 62, 24), Le32({0x3F800000, 0, 0, 0x3F800000, 0, 0}));
  EXPECT_EQ(test::Slice(file, 86, 8), Le16({0, 0, 0, 1}));
}

// The thread is pushed onto the empty list after MakePattern, so it is the only thread. Its record
// holds a zero byte, the three colour bytes from high to low, five more bytes, then the
// description as a length byte and its text.
TEST(PesWriter, Version6ThreadRecord) {
  auto pattern = test::MakePattern({{0, 0}, {10, 10}, {10, 10, END}});
  pattern->ThreadList.push_back(std::make_shared<EmbThread>(0xFF0A55A3, "Blue"));
  const Bytes file = EncodePes(*pattern, 6, false);
  // After "untitled" and four empty texts the thread count sits at offset 96.
  EXPECT_EQ(test::Int16LE(file, 96), 1);
  EXPECT_EQ(test::Slice(file, 98, 16), (Bytes{0x00, 0x0A, 0x55, 0xA3, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x04, 'B',
                                              'l', 'u', 'e', 0x00, 0x00}));
  // The last header field (the list has points), then 0xFFFF, 0 and the embroidery object.
  EXPECT_EQ(test::Slice(file, 114, 6), Le16({1, 0xFFFF, 0}));
  // Class names carry a 16-bit length, here 7, before their text.
  EXPECT_EQ(test::Slice(file, 120, 9), Bytes({0x07, 0x00, 'C', 'E', 'm', 'b', 'O', 'n', 'e'}));
}

// Three threads and two colour changes give three colour blocks. The third colour's PEC index is
// not fixed by the test, so it is read back from the decoded PEC section.
TEST(PesWriter, Version6AppendixAndColourLogCount) {
  auto pattern = test::MakePattern(
      {{0, 0}, {10, 0, COLOR_CHANGE}, {10, 10}, {10, 10, COLOR_CHANGE}, {20, 10}, {20, 10, END}},
      {Red, Blue, 0xFF102030});
  const Bytes file = EncodePes(*pattern, 6, false);
  const auto S = static_cast<std::size_t>(test::Int32LE(file, 8));
  EXPECT_EQ(test::Slice(file, S, 3), test::Ascii("LA:"));
  // Three log entries: 6 integers, each written as (i, 0), after two zero int32.
  EXPECT_EQ(test::Slice(file, S - 56, 56), Le32({0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0}));

  // The appendix is checked backwards from the last byte; the last thread's colour 0x102030
  // appears there low byte first.
  const std::size_t end = file.size();
  EXPECT_EQ(test::Slice(file, end - 2, 2), (Bytes{0, 0}));
  EXPECT_EQ(test::Slice(file, end - 11, 9), (Bytes{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x30, 0x20, 0x10}));
  EXPECT_EQ(test::Slice(file, end - 443, 432), Bytes(432, 0));
  // A 128-byte table 571 bytes before the end repeats the PEC header's thread list: the count
  // minus one, one index per thread, then space padding.
  const Bytes indices = test::Slice(file, end - 571, 128);
  const test::PecSection pec = test::DecodePecSection(file, S, 0);
  ASSERT_EQ(pec.colorIndices.size(), 3u);
  EXPECT_EQ(Bytes(indices.begin(), indices.begin() + 4),
            (Bytes{2, 5, 21, static_cast<std::uint8_t>(pec.colorIndices[2])}));
  EXPECT_EQ(Bytes(indices.begin() + 4, indices.end()), Bytes(124, 0x20));
}

// Truncated version 6 writes "untitled" for the empty name and lists the full PEC thread set of 65
// entries instead of the pattern's one thread.
TEST(PesWriter, TruncatedVersion6ListsThePecThreadSet) {
  auto pattern = test::MakePattern({{0, 0}, {10, 10}, {10, 10, END}}, {Black});
  const Bytes file = EncodePes(*pattern, 6, true);
  EXPECT_EQ(test::Slice(file, 16, 9), (Bytes{0x08, 'u', 'n', 't', 'i', 't', 'l', 'e', 'd'}));
  EXPECT_EQ(test::Int16LE(file, 96), 65);
  const auto S = static_cast<std::size_t>(test::Int32LE(file, 8));
  // The thread table ends in k = 0, then five zero bytes and two int16 0.
  EXPECT_EQ(test::Slice(file, S - 11, 11), Bytes(11, 0));
  EXPECT_EQ(test::Slice(file, S, 3), test::Ascii("LA:"));
  EXPECT_EQ(test::Slice(file, file.size() - 2, 2), (Bytes{0, 0}));
}

// The bounds 0..200 by 0..100 are stored centred as -100, -50, 100, 50, twice. The transform holds
// 900 and 1050 as float translations, and 200, 100 follow as width and height.
TEST(PesEmbObject, Bounds200x100AreCentredAndPlacedInTheHoop) {
  auto pattern = test::MakePattern({{0, 0}, {200, 100}, {200, 100, END}}, {Black});
  const Bytes file = test::Encode<PesWriter>(*pattern);
  const Bytes expected = Cat({
      Bytes{0x07, 0x00},
      test::Ascii("CEmbOne"),
      Le16({-100, -50, 100, 50, -100, -50, 100, 50}),
      Le32({0x3F800000, 0, 0, 0x3F800000, 0x44610000 /* 900 */, 0x44834000 /* 1050 */}),
      Le16({1, 1, 1, 200, 100}),
      Le32({0, 0}),
      Le16({1, 0xFFFF, 0}),
      Bytes{0x07, 0x00},
      test::Ascii("CSewSeg"),
      Le16({0, 20, 2, 0, -100, 200, 0}),  // one run: (0,0) and (200,100) from the left and bottom edges
      Le16({1, 0, 20}),                   // colour log: segment 0 in Black
      Le16({0, 0}),
  });
  // The objects start right after the 22-byte header, and the PEC offset points just past them.
  EXPECT_EQ(test::Slice(file, 22, expected.size()), expected);
  EXPECT_EQ(test::Int32LE(file, 8), static_cast<std::int32_t>(22 + expected.size()));
}

// Of accepts a list without END. cx and cy are half the width and height, and the edges are
// centred around them.
TEST(PesEmbObject, BoundsOfAPattern) {
  auto pattern = test::MakePattern({{0, 0}, {200, 100}});
  const PesObjectBounds b = PesObjectBounds::Of(*pattern);
  EXPECT_EQ(b.left, -100);
  EXPECT_EQ(b.top, -50);
  EXPECT_EQ(b.right, 100);
  EXPECT_EQ(b.bottom, 50);
  EXPECT_EQ(b.cx, 100);
  EXPECT_EQ(b.cy, 50);
}

using Points = std::vector<std::array<int, 2>>;

// One row of the segment table. Each segment gives a kind (0 for a stitch run, 1 for a jump), a
// PEC colour index and points; each colorLog pair is a segment index and the colour index that
// starts there.
struct SegmentCase {
  std::string name;
  std::vector<Pt> points;
  std::vector<TAlphaColor> threads;
  std::vector<test::PesSegment> segments;
  std::vector<std::array<int, 2>> colorLog;
};

class PesSewSegments : public ::testing::TestWithParam<SegmentCase> {};

// The points are compared exactly after decoding, so rounding against the bounds also shows here.
TEST_P(PesSewSegments, RecordsAndColourLog) {
  auto pattern = test::MakePattern(GetParam().points, GetParam().threads);
  const test::PesFile pes = test::DecodePesFile(test::Encode<PesWriter>(*pattern));
  ASSERT_EQ(pes.segments.size(), GetParam().segments.size());
  for (std::size_t k = 0; k < pes.segments.size(); ++k) {
    EXPECT_EQ(pes.segments[k].kind, GetParam().segments[k].kind) << "segment " << k;
    EXPECT_EQ(pes.segments[k].color, GetParam().segments[k].color) << "segment " << k;
    EXPECT_EQ(pes.segments[k].points, GetParam().segments[k].points) << "segment " << k;
  }
  EXPECT_EQ(pes.colorLog, GetParam().colorLog);
}

// A jump becomes its own segment, from the last stitch to the jump's target. The stitch run after
// it starts at its first stitch, not at the jump target. A colour change logs the new colour
// against the index of the next segment.
INSTANTIATE_TEST_SUITE_P(
    Table, PesSewSegments,
    ::testing::Values(
        // Bounds 0..250 x 0..200: points are written as (x, y - 200).
        SegmentCase{"runs_jump_and_colour_change",
                    {{0, 0},
                     {100, 0},
                     {100, 100},
                     {100, 100, COLOR_CHANGE},
                     {200, 150, JUMP},
                     {210, 160},
                     {250, 200},
                     {250, 200, END}},
                    {Red, Blue},
                    {{0, 5, Points{{0, -200}, {100, -200}, {100, -100}}},
                     {1, 21, Points{{100, -100}, {200, -50}}},
                     {0, 21, Points{{210, -40}, {250, 0}}}},
                    {{0, 5}, {1, 21}}},
        // Bounds 50..100: ax = 50, ay = 100; the jump starts at the pattern's (0, 0).
        SegmentCase{"leading_jump_starts_at_pattern_origin",
                    {{50, 50, JUMP}, {60, 60}, {100, 100}, {100, 100, END}},
                    {Black},
                    {{1, 20, Points{{-50, -100}, {0, -50}}}, {0, 20, Points{{10, -40}, {50, 0}}}},
                    {{0, 20}}},
        SegmentCase{"run_of_jumps_is_one_segment_from_last_stitch_to_last_jump",
                    {{0, 0}, {10, 10, JUMP}, {20, 20, JUMP}, {30, 30, JUMP}, {30, 30}, {30, 30, END}},
                    {Black},
                    {{0, 20, Points{{0, -30}}}, {1, 20, Points{{0, -30}, {30, 0}}}, {0, 20, Points{{30, 0}}}},
                    {{0, 20}}},
        SegmentCase{"colour_change_first_logs_both_colours_at_segment_0",
                    {{0, 0, COLOR_CHANGE}, {10, 10}, {10, 10, END}},
                    {Red, Blue},
                    {{0, 21, Points{{10, 0}}}},
                    {{0, 5}, {0, 21}}}),
    [](const auto& info) { return info.param.name; });

// normalized chooses test::WriteNormalized over a plain Write through the Writer interface.
struct MissingThreadCase {
  std::string name;
  std::vector<Pt> points;  // with one thread
  bool normalized;
};

class PesMissingThread : public ::testing::TestWithParam<MissingThreadCase> {};

// The colour change asks for a second thread while only Red is given, so either write path must
// throw Error.
TEST_P(PesMissingThread, ColourChangeWithoutAThreadIsAnError) {
  auto pattern = test::MakePattern(GetParam().points, {Red});
  PesWriter writer;
  Bytes bytes;
  if (GetParam().normalized) {
    EXPECT_THROW(test::WriteNormalized(writer, *pattern, bytes), Error);
  } else {
    EXPECT_THROW(static_cast<Writer&>(writer).Write(*pattern, bytes), Error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PesMissingThread,
    ::testing::Values(MissingThreadCase{"pattern_given_without_its_fillers",
                                        {{0, 0}, {10, 10, COLOR_CHANGE}, {20, 20}, {20, 20, END}},
                                        false},
                      // The normalisation counts colour blocks; a change before the first stitch starts none.
                      MissingThreadCase{
                          "change_before_the_first_stitch_takes_a_thread_no_block_asks_for",
                          {{0, 0, COLOR_CHANGE}, {0, 0}, {10, 10, COLOR_CHANGE}, {20, 20}, {20, 20, END}},
                          true}),
    [](const auto& info) { return info.param.name; });

// The colour change just before END logs Blue against segment 1, even though only segment 0 is
// recorded.
TEST(PesWriter, ColourChangeBeforeEndLeavesOneSeparatorAfterTheLastRecord) {
  auto pattern = test::MakePattern({{0, 0}, {10, 10}, {10, 10, COLOR_CHANGE}, {10, 10, END}}, {Red, Blue});
  const test::PesFile pes = test::DecodePesFile(test::Encode<PesWriter>(*pattern));
  ASSERT_EQ(pes.segments.size(), 1u);
  EXPECT_EQ(pes.colorLog, (std::vector<std::array<int, 2>>{{0, 5}, {1, 21}}));
}

// The jump of 4960 units is too long for one PEC long form, yet the PES jump segment keeps it as a
// single move from (40, 0) to (5000, 0), with y measured from the bottom edge at 40.
TEST(PesWriter, DesignWiderThan2047UnitsDecodesBack) {
  const std::vector<Pt> points{{0, 0}, {40, 40}, {5000, 40, JUMP}, {5040, 0}, {5040, 0, END}};
  auto pattern = test::MakePattern(points, {Black});
  const test::PesFile pes = test::DecodePesFile(test::Encode<PesWriter>(*pattern));
  EXPECT_EQ(test::ToString(test::Reached(pes.pec.stitches)),
            "stitch(0,0) stitch(40,40) jump(5000,40) stitch(5040,0) end(5040,0) ");
  ASSERT_EQ(pes.segments.size(), 3u);
  EXPECT_EQ(pes.segments[1].points, (Points{{40, 0}, {5000, 0}}));
  EXPECT_EQ(pes.pec.width, 5040);
}

// The PES object has no trim: a trimmed jump gives the same segments, colour log and PES object
// bytes as the jump alone; only the PEC section carries the trim.
TEST(PesWriterTrims, TheObjectIsThatOfTheJumpAlone) {
  // The trimmed list puts a TRIM at the previous point before each jump. The first point must not
  // be a jump, since trimmed.back() needs an earlier point.
  const std::vector<Pt> jump = {
      {0, 0},         {20, 20}, {20, 0},   {300, 40, JUMP}, {300, 40}, {320, 60}, {320, 60, COLOR_CHANGE},
      {600, 0, JUMP}, {600, 0}, {620, 20}, {620, 20, END}};
  std::vector<Pt> trimmed;
  for (const Pt& p : jump) {
    if (p.cmd == JUMP) trimmed.push_back({trimmed.back().x, trimmed.back().y, TRIM});
    trimmed.push_back(p);
  }
  const std::vector<TAlphaColor> threads = {0xFF000000, 0xFFFF0000};
  const Bytes plain = test::Encode<PesWriter>(*test::MakePattern(jump, threads));
  const Bytes withTrims = test::Encode<PesWriter>(*test::MakePattern(trimmed, threads));
  const test::PesFile a = test::DecodePesFile(plain);
  const test::PesFile b = test::DecodePesFile(withTrims);
  // Everything before the PEC section must match byte for byte, as must the decoded segments and
  // the colour log.
  ASSERT_EQ(a.pecOffset, b.pecOffset);
  EXPECT_EQ(Bytes(plain.begin(), plain.begin() + a.pecOffset),
            Bytes(withTrims.begin(), withTrims.begin() + b.pecOffset));
  EXPECT_EQ(a.colorLog, b.colorLog);
  ASSERT_EQ(a.segments.size(), b.segments.size());
  for (std::size_t k = 0; k < a.segments.size(); ++k)
    EXPECT_EQ(a.segments[k].points, b.segments[k].points) << k;
  EXPECT_NE(a.pec.stitchBytes, 0u);
  EXPECT_EQ(a.pec.stitchBytes, b.pec.stitchBytes);  // the flag bit costs no byte
  // The files still differ, and since everything before the PEC section matches, the difference
  // lies in the PEC section.
  EXPECT_NE(plain, withTrims);
}

}  // namespace
}  // namespace moraveen
