// Designs at the edge of what each format's fixed-width fields hold: one unit inside is written
// and decodes back, one unit outside is refused before a byte is written, with a message that
// names the format and the most it holds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/Error.h"
#include "formats/WriterTestSupport.h"
#include "formats/pcs/PcsWriter.h"
#include "formats/pec/PecWriter.h"
#include "formats/pes/PesWriter.h"
#include "formats/xxx/XxxWriter.h"
#include "stitches/CellStitcher.h"
#include "support/EmbroideryDecoders.h"

namespace moraveen {
namespace {

using test::Bytes;
using test::Pt;

// Opaque black, with 0xFF in the top byte: the only thread of most patterns here and the base of
// ThreadsOf's colours.
constexpr TAlphaColor Black = 0xFF000000;

// Picks both the writer in WriteAs and the decoder in ExpectDecodesBack.
enum class Format { Pes, Pec, Pcs, Xxx };

// Writes the normalised pattern in the format; an Error leaves `bytes` as the writer left it.
void WriteAs(Format format, EmbPattern& pattern, Bytes& bytes) {
  // The writer is a temporary bound by forwarding reference, so each call writes with a new writer
  // object.
  const auto write = [&](auto&& writer) { test::WriteNormalized(writer, pattern, bytes); };
  switch (format) {
    case Format::Pes:
      return write(PesWriter());
    case Format::Pec:
      return write(PecWriter());
    case Format::Pcs:
      return write(PcsWriter());
    case Format::Xxx:
      return write(XxxWriter());
  }
}

// The stitches of the file come back to the pattern's points.
void ExpectDecodesBack(Format format, const Bytes& file, const EmbPattern& pattern) {
  // Each format is checked as far as its decoder shows: PES by its PEC stitches and its segment
  // lists, PEC by its stitches, PCS only by the record count, XXX by its exact point list.
  switch (format) {
    case Format::Pes: {
      const test::PesFile pes = test::DecodePesFile(file);
      EXPECT_TRUE(test::ReachesInOrder(pes.pec.stitches, test::PointsOf(pattern, true)));
      EXPECT_EQ(test::SegmentStitches(pes), test::StitchesFromEdges(pattern));
      return;
    }
    case Format::Pec:
      EXPECT_TRUE(test::ReachesInOrder(test::DecodePecFile(file).stitches, test::PointsOf(pattern, true)));
      return;
    case Format::Pcs:
      // One record per pattern entry holds only for the PCS cases written here, which have no
      // colour change; a change adds a record of its own.
      EXPECT_EQ(test::DecodePcsFile(file).records.size(), static_cast<std::size_t>(pattern.size()));
      return;
    case Format::Xxx:
      EXPECT_EQ(test::DecodeXxxFile(file).stitches, test::PointsOf(pattern, false));
      return;
  }
}

// The write fails with exactly `message` before a byte is written.
void ExpectRefused(Format format, EmbPattern& pattern, const std::string& message) {
  // Declared outside the try so it can be checked after a refusal; an exception other than Error
  // is not caught and fails the test.
  Bytes bytes;
  try {
    WriteAs(format, pattern, bytes);
    ADD_FAILURE() << "written";
  } catch (const Error& e) {
    // The message must match in full, advice included.
    EXPECT_EQ(std::string(e.what()), message);
  }
  EXPECT_TRUE(bytes.empty());
}

// Stitches through the points (their own command where one is given), then an end at the last.
std::unique_ptr<EmbPattern> Stitched(std::vector<Pt> points) {
  // points must not be empty, since back() reads the last one; the result has points.size() + 1
  // entries and the single thread Black.
  points.push_back({points.back().x, points.back().y, END});
  return test::MakePattern(points, {Black});
}

// A stitch in each of `changes` + 1 colours.
std::unique_ptr<EmbPattern> ColourChangesOf(int changes) {
  std::vector<Pt> points{{0, 0}};
  // Changes alternate between x 1 and x 0, each followed by a stitch 1 mm down: with changes = 2
  // the points are (0,0), a change at (1,0), (1,10), a change at (0,0), (0,10), then the end.
  for (int k = 1; k <= changes; ++k) {
    points.push_back({static_cast<double>(k % 2), 0, COLOR_CHANGE});
    points.push_back({static_cast<double>(k % 2), 10});
  }
  return Stitched(points);
}

// One run of stitches, to and fro.
std::unique_ptr<EmbPattern> RunOf(int stitches) {
  std::vector<Pt> points;
  // Stitches alternate between x 0 and x 10, so RunOf(n) gives n stitches plus the end:
  // RunOf(65534) has 65535 entries, the PCS count at its limit.
  for (int i = 0; i < stitches; ++i) points.push_back({static_cast<double>(10 * (i % 2)), 0});
  return Stitched(points);
}

// Single stitches and single jumps by turns: one sew segment each.
std::unique_ptr<EmbPattern> SegmentsOf(int segments) {
  std::vector<Pt> points;
  for (int k = 0; k < segments; ++k) {
    // (k + 1) / 2 % 2 gives 0, 1, 1, 0, 0, 1, 1, ... for k = 0, 1, 2, ...: each jump (odd k) moves
    // 50 mm to the other side, and the stitch after it sits where the jump landed.
    const double x = 500.0 * ((k + 1) / 2 % 2);
    points.push_back({x, 0, k % 2 == 1 ? JUMP : STITCH});
  }
  return Stitched(points);
}

// One colour block per thread, each thread of its own colour.
std::unique_ptr<EmbPattern> ThreadsOf(int threads) {
  std::vector<Pt> points{{0, 0}};
  std::vector<TAlphaColor> colors{Black};
  for (int k = 1; k < threads; ++k) {
    // Each change stays where the last stitch is, and the next stitch lands at k % 50, so
    // ThreadsOf(n) has n colours and n - 1 changes.
    points.push_back({points.back().x, 0, COLOR_CHANGE});
    points.push_back({static_cast<double>(k % 50), 0});
    // ORing with Black keeps the top byte 0xFF even where the product runs past 24 bits, as 256 *
    // 0x010305 = 0x1030500 does.
    colors.push_back(Black | static_cast<TAlphaColor>(k * 0x010305));
  }
  points.push_back({points.back().x, 0, END});
  return test::MakePattern(points, colors);
}

// The crosses of a row of cells, as the conversion stitches them (3 mm cells, rectangle fill).
std::unique_ptr<EmbPattern> RowOfCells(int cells) {
  auto pattern = std::make_unique<EmbPattern>();
  CellStitcher stitcher(test::DefaultSettings());
  TPoint needle;
  // Each cross is drawn at cell (x, 0) and returns the needle's position, where the end is put. As
  // the cases below expect, n cells come out n * 30 + 6 tenths of a millimetre wide: 1092 cells
  // give 32766 and 4096 give 122886, the 12288.6 mm of the refusal.
  for (int x = 0; x < cells; ++x) needle = stitcher.DrawCrossStitch(*pattern, x, 0);
  pattern->addStitchAbs(needle.X, needle.Y, END);
  pattern->ThreadList.push_back(std::make_shared<EmbThread>(Black));
  return pattern;
}

using FieldReader = std::function<std::int64_t(const Bytes&)>;

// Returns a FieldReader for the 16-bit field at offset, which the written cases compare with their
// expected value.
FieldReader Int16At(std::size_t offset) {
  return [offset](const Bytes& b) { return test::Int16LE(b, offset); };
}

// The PES cases read the width at PesObject + 55 and the height at PesObject + 57.
constexpr std::size_t PesObject = 22;
constexpr std::size_t XxxFirstMove = 256 + 1;  // after the long-move escape 7D

// These readers decode the whole file to take one value: a segment count, the first segment's
// first y, PEC's minX or minY, a thread count, the PEC width or height, or the PCS count field.
std::int64_t PesSegmentCount(const Bytes& b) {
  return static_cast<std::int64_t>(test::DecodePesFile(b).segments.size());
}
std::int64_t PesFirstPointY(const Bytes& b) { return test::DecodePesFile(b).segments[0].points[0][1]; }
std::int64_t PesLeftEdge(const Bytes& b) { return test::DecodePesFile(b).pec.minX; }
std::int64_t PesThreads(const Bytes& b) {
  return static_cast<std::int64_t>(test::DecodePesFile(b).pec.colorIndices.size());
}
std::int64_t PecWidth(const Bytes& b) { return test::DecodePecFile(b).width; }
std::int64_t PecHeight(const Bytes& b) { return test::DecodePecFile(b).height; }
std::int64_t PecTopEdge(const Bytes& b) { return test::DecodePecFile(b).minY; }
std::int64_t PecThreads(const Bytes& b) {
  return static_cast<std::int64_t>(test::DecodePecFile(b).colorIndices.size());
}
std::int64_t PcsCount(const Bytes& b) { return test::DecodePcsFile(b).countField; }

// The last record is the end, which Stitched puts at the last point, so it carries the design's
// far coordinate.
std::int64_t PcsLastX(const Bytes& b) { return test::DecodePcsFile(b).records.back().X; }
std::int64_t PcsLastY(const Bytes& b) { return test::DecodePcsFile(b).records.back().Y; }

// A case with an empty refusal is written and must set field; calling an empty std::function
// throws std::bad_function_call.
struct LimitCase {
  std::string name;
  Format format;
  std::function<std::unique_ptr<EmbPattern>()> pattern;
  std::string refusal;          // empty: written
  FieldReader field = nullptr;  // written: the field at its limit ...
  std::int64_t value = 0;       // ... holds this
};

// Lets GoogleTest print a case by its name alone.
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

// What each refusal says to do.
const std::string SmallerDesign =
    "; split the design into hoopings (--split), use smaller crosses (--cross-width, --cross-height), or "
    "choose another format";
// Used by the thread, stitch-count and colour-change refusals.
const std::string SplitOrAnother = "; split the design into hoopings (--split) or choose another format";
// Used by the segment-count and stitch-data refusals.
const std::string SplitRunsOrAnother =
    "; split the design into hoopings (--split), sew connected cells in runs (--optimize-order), or choose "
    "another format";

// 3276.7 mm is 32767 tenths of a millimetre, the largest signed 16-bit value; size is the design's
// width x height as the writer reports it, e.g. "3276.8 x 0.0".
std::string Size(const std::string& format, const std::string& size) {
  return format + " holds designs up to 3276.7 x 3276.7 mm; this one is " + size + " mm" + SmallerDesign;
}

class FormatLimits : public ::testing::TestWithParam<LimitCase> {};

// A refusal case stops after ExpectRefused; otherwise the write must not throw, the stitches must
// decode back and the field at its limit must hold value.
TEST_P(FormatLimits, WrittenAndDecodedBackOrRefusedBeforeAnyByte) {
  const LimitCase& c = GetParam();
  auto pattern = c.pattern();
  if (!c.refusal.empty()) return ExpectRefused(c.format, *pattern, c.refusal);
  Bytes bytes;
  WriteAs(c.format, *pattern, bytes);
  ExpectDecodesBack(c.format, bytes, *pattern);
  EXPECT_EQ(c.field(bytes), c.value);
}

// Pattern units are tenths of a millimetre, so 32767 is 3276.7 mm. Long runs are not refused:
// RunOf(32767) stays one segment and RunOf(32768) goes on in a second, while 32768 separate
// segments are refused. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Pes, FormatLimits,
    ::testing::Values(
        LimitCase{"width_3276_7_mm", Format::Pes,
                  [] {
                    // From x 0 to 32767 the width is 32767, the field's maximum; the next case's
                    // 32768 is one over.
                    return Stitched({{0, 0}, {32767, 0}});
                  },
                  "", Int16At(PesObject + 55), 32767},
        LimitCase{"width_3276_8_mm", Format::Pes,
                  [] {
                    return Stitched({{0, 0}, {32768, 0}});
                  },
                  Size("PES", "3276.8 x 0.0")},
        LimitCase{"height_3276_7_mm", Format::Pes,
                  [] {
                    return Stitched({{0, 0}, {0, 32767}});
                  },
                  "", Int16At(PesObject + 57), 32767},
        LimitCase{"height_3276_8_mm", Format::Pes,
                  [] {
                    return Stitched({{0, 0}, {0, 32768}});
                  },
                  Size("PES", "0.0 x 3276.8")},
        LimitCase{"row_of_1092_cells_of_3_mm", Format::Pes, [] { return RowOfCells(1092); }, "",
                  Int16At(PesObject + 55), 32766},
        LimitCase{"row_of_4096_cells_of_3_mm", Format::Pes, [] { return RowOfCells(4096); },
                  Size("PES", "12288.6 x 3.0")},
        LimitCase{"left_edge_at_3276_7_mm", Format::Pes,
                  [] {
                    // Only 1 mm wide, but its left edge, PEC's minX, sits at 32767; at 32768 in
                    // the next case the design is refused though it is tiny.
                    return Stitched({{32767, 0}, {32777, 0}});
                  },
                  "", PesLeftEdge, 32767},
        LimitCase{"left_edge_at_3276_8_mm", Format::Pes,
                  [] {
                    return Stitched({{32768, 0}, {32778, 0}});
                  },
                  "PES holds designs whose left edge lies from -3276.8 to 3276.7 mm; this one's lies at "
                  "3276.8 mm" +
                      SmallerDesign},
        // The segment of a leading jump starts at the origin, measured from the bottom edge.
        LimitCase{"leading_jump_from_3276_8_mm_above_the_bottom_edge", Format::Pes,
                  [] {
                    // The bottom edge is at y 32768 and the origin lies 32768 above it, so the
                    // first segment's first point is 0 - 32768 = -32768, the least a 16-bit field
                    // holds; at 32769 it would be -32769, and the design is refused.
                    return Stitched({{0, 100, JUMP}, {0, 32768}});
                  },
                  "", PesFirstPointY, -32768},
        LimitCase{"leading_jump_from_3276_9_mm_above_the_bottom_edge", Format::Pes,
                  [] {
                    return Stitched({{0, 100, JUMP}, {0, 32769}});
                  },
                  "PES holds designs whose bottom edge, when they start with a jump, lies from -3276.7 to "
                  "3276.8 mm; this one's lies at 3276.9 mm" +
                      SmallerDesign},
        LimitCase{"32767_sew_segments", Format::Pes, [] { return SegmentsOf(32767); }, "", PesSegmentCount,
                  32767},
        LimitCase{"32768_sew_segments", Format::Pes, [] { return SegmentsOf(32768); },
                  "PES holds up to 32767 sew segments (runs of stitches and jumps); this one has 32768" +
                      SplitRunsOrAnother},
        LimitCase{"run_of_32767_stitches_is_one_segment", Format::Pes, [] { return RunOf(32767); }, "",
                  PesSegmentCount, 1},
        LimitCase{"run_of_32768_stitches_goes_on_in_a_second_segment", Format::Pes,
                  [] { return RunOf(32768); }, "", PesSegmentCount, 2},
        LimitCase{"256_threads", Format::Pes, [] { return ThreadsOf(256); }, "", PesThreads, 256},
        LimitCase{"257_threads", Format::Pes, [] { return ThreadsOf(257); },
                  "PES holds up to 256 threads; this one has 257" + SplitOrAnother}),
    [](const auto& info) { return info.param.name; });

// PEC bounds its top edge where PES bounds the left one; width and height are read from the
// decoded section.
INSTANTIATE_TEST_SUITE_P(
    Pec, FormatLimits,
    ::testing::Values(
        LimitCase{"width_3276_7_mm", Format::Pec,
                  [] {
                    return Stitched({{0, 0}, {32767, 0}});
                  },
                  "", PecWidth, 32767},
        LimitCase{"width_3276_8_mm", Format::Pec,
                  [] {
                    return Stitched({{0, 0}, {32768, 0}});
                  },
                  Size("PEC", "3276.8 x 0.0")},
        LimitCase{"height_3276_7_mm", Format::Pec,
                  [] {
                    return Stitched({{0, 0}, {0, 32767}});
                  },
                  "", PecHeight, 32767},
        LimitCase{"height_3276_8_mm", Format::Pec,
                  [] {
                    return Stitched({{0, 0}, {0, 32768}});
                  },
                  Size("PEC", "0.0 x 3276.8")},
        LimitCase{"top_edge_at_minus_3276_8_mm", Format::Pec,
                  [] {
                    // Top edge (minY) at -32768 for a 1 mm tall design; the next case's -32769 is
                    // one under.
                    return Stitched({{0, -32768}, {0, -32758}});
                  },
                  "", PecTopEdge, -32768},
        LimitCase{"top_edge_at_minus_3276_9_mm", Format::Pec,
                  [] {
                    return Stitched({{0, -32769}, {0, -32759}});
                  },
                  "PEC holds designs whose top edge lies from -3276.8 to 3276.7 mm; this one's lies at "
                  "-3276.9 mm" +
                      SmallerDesign},
        LimitCase{"256_threads", Format::Pec, [] { return ThreadsOf(256); }, "", PecThreads, 256},
        LimitCase{"257_threads", Format::Pec, [] { return ThreadsOf(257); },
                  "PEC holds up to 256 threads; this one has 257" + SplitOrAnother}),
    [](const auto& info) { return info.param.name; });

// XXX header fields read here: width at 45, height at 47, the last point's x at 49, -minX at 53
// and the bottom edge at 55; the first move's x is at 257 and its y at 259.
INSTANTIATE_TEST_SUITE_P(
    Xxx, FormatLimits,
    ::testing::Values(
        LimitCase{"width_3276_7_mm", Format::Xxx,
                  [] {
                    return Stitched({{0, 0}, {32767, 0}});
                  },
                  "", Int16At(45), 32767},
        LimitCase{"width_3276_8_mm", Format::Xxx,
                  [] {
                    return Stitched({{0, 0}, {32768, 0}});
                  },
                  Size("XXX", "3276.8 x 0.0")},
        LimitCase{"height_3276_7_mm", Format::Xxx,
                  [] {
                    return Stitched({{0, 0}, {0, 32767}});
                  },
                  "", Int16At(47), 32767},
        LimitCase{"height_3276_8_mm", Format::Xxx,
                  [] {
                    return Stitched({{0, 0}, {0, 32768}});
                  },
                  Size("XXX", "0.0 x 3276.8")},
        // The header holds -minX.
        LimitCase{"left_edge_at_minus_3276_7_mm", Format::Xxx,
                  [] {
                    // minX is -32767, so the header holds 32767. Starting at -31518 keeps the
                    // first move in range: it is -31518 - 1250 = -32768 tenths from the hoop's
                    // centre, the least it holds.
                    return Stitched({{-31518, 0}, {-32767, 0}, {-31518, 0}});
                  },
                  "", Int16At(53), 32767},
        LimitCase{"left_edge_at_minus_3276_8_mm", Format::Xxx,
                  [] {
                    // A minX of -32768 makes the header's -minX 32768, one over; hence the
                    // left-edge range of -3276.7 to 3276.8 mm.
                    return Stitched({{-31518, 0}, {-32768, 0}, {-31518, 0}});
                  },
                  "XXX holds designs whose left edge lies from -3276.7 to 3276.8 mm; this one's lies at "
                  "-3276.8 mm" +
                      SmallerDesign},
        LimitCase{"bottom_edge_at_3276_7_mm", Format::Xxx,
                  [] {
                    // Starting at y 32000 keeps the first move, 32000 - 2250 = 29750 down from the
                    // centre, inside its range while the bottom edge sits at 32767.
                    return Stitched({{0, 32000}, {0, 32767}, {0, 32000}});
                  },
                  "", Int16At(55), 32767},
        LimitCase{"bottom_edge_at_3276_8_mm", Format::Xxx,
                  [] {
                    return Stitched({{0, 32000}, {0, 32768}, {0, 32000}});
                  },
                  "XXX holds designs whose bottom edge lies from -3276.8 to 3276.7 mm; this one's lies at "
                  "3276.8 mm" +
                      SmallerDesign},
        LimitCase{"last_point_at_3276_7_mm", Format::Xxx,
                  [] {
                    return Stitched({{0, 0}, {32767, 0}});
                  },
                  "", Int16At(49), 32767},
        LimitCase{"last_point_at_3276_8_mm", Format::Xxx,
                  [] {
                    // Starting at x 1 keeps the width at 32768 - 1 = 32767, so only the last
                    // point's 32768 is over.
                    return Stitched({{1, 0}, {32768, 0}});
                  },
                  "XXX holds designs whose last point across lies from -3276.8 to 3276.7 mm; this one's lies "
                  "at 3276.8 mm" +
                      SmallerDesign},
        // The first move runs from the hoop's centre at (125, 225) mm.
        LimitCase{"first_point_3276_7_mm_right_of_the_centre", Format::Xxx,
                  [] {
                    // The first move is 34017 - 1250 = 32767; the second point at 32767 keeps the
                    // width at 1250 and the last point in range.
                    return Stitched({{34017, 0}, {32767, 0}});
                  },
                  "", Int16At(XxxFirstMove), 32767},
        LimitCase{"first_point_3276_8_mm_right_of_the_centre", Format::Xxx,
                  [] {
                    // 34018 - 1250 = 32768, one over; the message gives the first point's own x,
                    // 3401.8 mm.
                    return Stitched({{34018, 0}, {32767, 0}});
                  },
                  "XXX holds designs whose first point across lies from -3151.8 to 3401.7 mm; this one's "
                  "lies at 3401.8 mm" +
                      SmallerDesign},
        // The file's y axis points up: a move down by 3276.7 mm is written as +32767.
        LimitCase{"first_point_3276_7_mm_above_the_centre", Format::Xxx,
                  [] {
                    // -30517 - 2250 = -32767 in pattern y, written negated as +32767.
                    return Stitched({{0, -30517}, {0, 0}});
                  },
                  "", Int16At(XxxFirstMove + 2), 32767},
        LimitCase{"first_point_3276_8_mm_above_the_centre", Format::Xxx,
                  [] {
                    // -30518 - 2250 = -32768, which negated is 32768, one over; hence the range of
                    // -3051.7 to 3501.8 mm.
                    return Stitched({{0, -30518}, {0, 0}});
                  },
                  "XXX holds designs whose first point down lies from -3051.7 to 3501.8 mm; this one's lies "
                  "at -3051.8 mm" +
                      SmallerDesign}),
    [](const auto& info) { return info.param.name; });

// PCS coordinates are sixths of a millimetre in 24 bits; y counts up from the hoop's bottom edge,
// 690 sixths below the origin.
INSTANTIATE_TEST_SUITE_P(
    Pcs, FormatLimits,
    ::testing::Values(
        LimitCase{"65535_stitches", Format::Pcs, [] { return RunOf(65534); }, "", PcsCount, 65535},
        LimitCase{"65536_stitches", Format::Pcs, [] { return RunOf(65535); },
                  "PCS holds up to 65535 stitches; this one has 65536" + SplitOrAnother},
        LimitCase{"256_colour_changes", Format::Pcs, [] { return ColourChangesOf(256); },
                  "PCS holds up to 255 colour changes; this one has 256" + SplitOrAnother},
        LimitCase{"right_edge_at_8388607_sixths", Format::Pcs,
                  [] {
                    // 13981011 tenths make ceil(0.6 * 13981011) = ceil(8388606.6) = 8388607
                    // sixths, the largest signed 24-bit value.
                    return Stitched({{0, 0}, {13981011, 0}});
                  },
                  "", PcsLastX, 8388607},
        LimitCase{
            "right_edge_at_8388608_sixths", Format::Pcs,
            [] {
              // ceil(0.6 * 13981012) = ceil(8388607.2) = 8388608, one over.
              return Stitched({{0, 0}, {13981012, 0}});
            },
            "PCS holds designs whose right edge lies from -1398101.3 to 1398101.2 mm; this one's lies at "
            "1398101.3 mm" +
                SmallerDesign},
        LimitCase{"bottom_edge_at_8389298_sixths", Format::Pcs,
                  [] {
                    // ceil(0.6 * 13982163) = 8389298 sixths, and 690 - 8389298 = -8388608, the
                    // least signed 24-bit value.
                    return Stitched({{0, 0}, {0, 13982163}});
                  },
                  "", PcsLastY, -8388608},
        LimitCase{"bottom_edge_at_8389299_sixths", Format::Pcs,
                  [] {
                    // ceil(0.6 * 13982164) = 8389299, giving 690 - 8389299 = -8388609, one under.
                    return Stitched({{0, 0}, {0, 13982164}});
                  },
                  "PCS holds designs whose bottom edge lies from -1397986.2 to 1398216.3 mm; this one's lies "
                  "at 1398216.5 mm" +
                      SmallerDesign}),
    [](const auto& info) { return info.param.name; });

// A colour change record numbers its colour in one byte: the 255th is the last one written.
TEST(PcsColourChanges, TheLastOneAByteCanNumberIsWritten) {
  auto pattern = ColourChangesOf(255);
  Bytes bytes;
  WriteAs(Format::Pcs, *pattern, bytes);
  int last = 0;
  // Keeps the colour of the last change record met; each later one overwrites the earlier.
  for (const test::PcsRecord& record : test::DecodePcsFile(bytes).records) {
    if (record.colorChange) last = record.color;
  }
  EXPECT_EQ(last, 255);
}

// Jumps across 3276.7 mm cost 17 long pieces of 4 bytes each, so a quarter of a million of them
// reach the 24-bit length of the PEC block: 20 bytes of block header and the stitch data.
struct BlockLengthCase {
  std::string name;
  Format format;
  int zeroStitches;     // 2 bytes each
  bool colorChange;     // 5 bytes after a jump
  std::string refusal;  // empty: written
};

// Jumps is odd, so after alternating between x 0 and 32767 the last jump lands at 32767, where the
// zero stitches and the change stay put. Both cases share the same 246723 * 68 = 16777164 bytes of
// jumps and differ by one byte on top: 14 * 2 = 28 against 12 * 2 + 5 = 29.
std::unique_ptr<EmbPattern> JumpsAcross(int zeroStitches, bool colorChange) {
  constexpr int Jumps = 246723;
  std::vector<Pt> points{{0, 0}};
  for (int k = 1; k <= Jumps; ++k) points.push_back({32767.0 * (k % 2), 0, JUMP});
  for (int k = 0; k < zeroStitches; ++k) points.push_back({32767, 0});
  if (colorChange) points.push_back({32767, 0, COLOR_CHANGE});
  points.push_back({32767, 0, END});
  return test::MakePattern(points, {Black, Black});
}

void PrintTo(const BlockLengthCase& c, std::ostream* out) { *out << c.name; }

class PecBlockLength : public ::testing::TestWithParam<BlockLengthCase> {};

// Block is where the test takes the PEC block to start; the three bytes at Block + 2 must be
// 0xFFFFFF, the 24-bit length at its maximum.
TEST_P(PecBlockLength, StitchDataUpToThe24BitLength) {
  const BlockLengthCase& c = GetParam();
  auto pattern = JumpsAcross(c.zeroStitches, c.colorChange);
  if (!c.refusal.empty()) return ExpectRefused(c.format, *pattern, c.refusal);
  Bytes bytes;
  WriteAs(c.format, *pattern, bytes);
  constexpr std::size_t Block = 8 + 512;
  EXPECT_EQ(test::Slice(bytes, Block + 2, 3), (Bytes{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(bytes[Block + 0xFFFFFF - 1], 0xFF);  // the end byte closes the stitch data
}

// A PES file carries the same PEC block, so it is refused at the same byte count under its own
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, PecBlockLength,
    ::testing::Values(BlockLengthCase{"16777195_bytes_of_stitch_data", Format::Pec, 14, false, ""},
                      BlockLengthCase{"16777196_bytes_of_stitch_data", Format::Pec, 12, true,
                                      "PEC holds up to 16777195 bytes of stitch data; this one has 16777196" +
                                          SplitRunsOrAnother},
                      BlockLengthCase{"16777196_bytes_of_stitch_data_in_a_pes_file", Format::Pes, 12, true,
                                      "PES holds up to 16777195 bytes of stitch data; this one has 16777196" +
                                          SplitRunsOrAnother}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace moraveen
