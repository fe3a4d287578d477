/*
 * Tests ReadDesignData and ReadDesignFile, which read a design file's bytes into an xkvFile of
 * colours, cell grids and stitches, and into a TStitch document's title and comment lines.
 * DesignFileBuilder writes such files field by field and reports the byte offset of each named
 * part, so tests can cut a file short or overwrite a count or length at a known place. The cases
 * cover which parts each format version holds, how cells are decoded, truncated files read as
 * zeros with warnings, counts that run past the end, refusal of bad lengths and sizes, and
 * recognition of other kinds of file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "design/DesignReader.h"
#include "design/TStitch.h"
#include "design/xkvFile.h"
#include "support/DesignFileBuilder.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

using test::DesignFileBuilder;
using test::PutInt32;
using Bytes = std::vector<std::uint8_t>;

class DesignReaderTest : public ::testing::Test {
 protected:
  // Every expected message starts with the name "rose.xkv" given here. Read discards the warnings
  // that ReadDesignData returns.
  void Read(const Bytes& bytes) { ReadDesignData(file, document, bytes, "rose.xkv"); }

  TStitch document{LibraryFolders{}};
  xkvFile file;
};

// Formats an offset the way rejection messages show it: 0x, then uppercase hex. For example, 36
// becomes "0x24".
std::string Hex(std::size_t offset) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%zX", offset);
  return text;
}

// A version 6 file with every part filled in. Colours are written as 0xRRGGBB and come back with
// an opaque alpha byte added, so 0xC0102A reads as 0xFFC0102A.
TEST_F(DesignReaderTest, ReadsEveryPartOfAVersion6Design) {
  Read(DesignFileBuilder()
           .PaletteName("DMC")
           .CharsName("Cross")
           .FontName("Symbols")
           .Title("Rose")
           .Description("A red rose")
           .Lengths(0.5, 0.25, 0.125)
           .Background(0x112233)
           .Size(3, 2)
           .Color("Black", "310", 0x000000, 12)
           .Color("Red", "321", 0xC0102A, 4)
           .Cell(0, 0, 0)
           .Cell(2, 1, 1)
           .QuarterCell(5, 3, 1)
           .BackStitch(6, 10, 8, 10, 0x000000)
           .Text("Rose title", {"line one", "line two"})
           .FrenchKnot(3, 4, 0xFFFFFF)
           .Rhode(2, 3, 0x00FF00, {{1, 2, 3, 4}, {5, 6, 7, 8}})
           .Build());

  EXPECT_EQ(file.MainBlockHeader.version, 6);
  EXPECT_EQ(file.colorsname, "DMC");
  EXPECT_EQ(file.CharsName, "Cross");
  EXPECT_EQ(file.fontname, "Symbols");
  EXPECT_EQ(file.Title, "Rose");
  EXPECT_EQ(file.Description, "A red rose");
  EXPECT_EQ(file.stitchLen, 0.5);
  EXPECT_EQ(file.stitchBaseLen, 0.25);
  EXPECT_EQ(file.stitchBackLen, 0.125);
  EXPECT_EQ(file.bg, 0xFF112233u);
  EXPECT_EQ(file.width, 3);
  EXPECT_EQ(file.height, 2);

  ASSERT_EQ(file.Colors.size(), 2u);
  EXPECT_EQ(file.Colors[1],
            (TColorInfo{
                .colorName = "Red", .colorID = "321", .matchColor = 0xFFC0102A, .charID = 4, .orderID = 1}));

  ASSERT_EQ(file.Pixels.size(), 6u);
  // Cells are stored row by row, 3 wide. Cell (2,1) is at index 1 * 3 + 2 = 5, and cells never
  // written hold -1.
  EXPECT_EQ(file.Pixels.cells(), (std::vector<std::int16_t>{0, -1, -1, -1, -1, 1}));
  // The quarter grid has twice as many cells on each side: 6 x 4 for a 3 x 2 design.
  ASSERT_EQ(file.QuarterStitchesPixels.width(), 6);
  ASSERT_EQ(file.QuarterStitchesPixels.height(), 4);
  EXPECT_EQ(file.QuarterStitchesPixels.at(5, 3), 1);
  EXPECT_EQ(file.QuarterStitchesPixels.at(3, 5 - 2), -1);

  // At version 6, back stitch points are kept as written.
  EXPECT_EQ(file.BackStitches, (std::vector<TBackStitch>{{{6, 10}, {8, 10}, 0xFF000000, 0}}));
  EXPECT_EQ(file.frenchKnots, (std::vector<TFrenchKnot>{{{3, 4}, 0xFFFFFFFF, 0}}));
  ASSERT_EQ(file.Rhodes.size(), 1u);
  const TRhode& rhode = *file.Rhodes[0];
  EXPECT_EQ(rhode.width, 2);
  EXPECT_EQ(rhode.height, 3);
  EXPECT_EQ(rhode.color, 0xFF00FF00u);
  EXPECT_EQ(rhode.stitches, (std::vector<TBackStitch>{{{1, 2}, {3, 4}, 0, 0}, {{5, 6}, {7, 8}, 0, 0}}));

  // Title and comment lines come from the text block into the document, while file.Title comes
  // from the header.
  EXPECT_EQ(document.Title, "Rose title");
  EXPECT_EQ(document.comment, (std::vector<std::string>{"line one", "line two"}));
}

struct VersionCase {
  const char* name;
  int version;
  bool lengths, background, backLength;
  std::size_t backStitches, quarterCells;
  bool textBlock;
  std::size_t frenchKnots;
};

class DesignVersionTest : public DesignReaderTest, public ::testing::WithParamInterface<VersionCase> {};

// Every version gets the same content; the version alone decides what the file holds.
TEST_P(DesignVersionTest, VersionDecidesWhichPartsAreRead) {
  // Values for parts a version lacks stay at their defaults: zero lengths and a zero background.
  const VersionCase& c = GetParam();
  document.Title = "untouched";
  document.comment = {"kept"};
  Read(DesignFileBuilder()
           .Version(static_cast<std::uint8_t>(c.version))
           .Lengths(1.5, 2.5, 3.5)
           .Background(0x112233)
           .Size(2, 1)
           .Color("Black", "310", 0x000000)
           .Cell(1, 0, 0)
           .BackStitch(1, 2, 3, 2, 0x000000)
           .Text("Title", {"a", "b", "c"})
           .FrenchKnot(1, 1, 0x000000)
           .Rhode(1, 1, 0x000000, {{0, 0, 1, 1}})
           .Build());

  EXPECT_EQ(file.stitchLen, c.lengths ? 1.5 : 0.0);
  EXPECT_EQ(file.stitchBaseLen, c.lengths ? 2.5 : 0.0);
  EXPECT_EQ(file.bg, c.background ? 0xFF112233u : 0u);
  EXPECT_EQ(file.stitchBackLen, c.backLength ? 3.5 : 0.0);
  // Cell(1,0,0) on a 2 x 1 grid gives -1 followed by 0.
  EXPECT_EQ(file.Pixels.cells(), (std::vector<std::int16_t>{-1, 0}));
  EXPECT_EQ(file.BackStitches.size(), c.backStitches);
  // 8 quarter cells means a 4 x 2 quarter grid for the 2 x 1 design.
  EXPECT_EQ(file.QuarterStitchesPixels.size(), c.quarterCells);
  EXPECT_EQ(file.frenchKnots.size(), c.frenchKnots);
  EXPECT_EQ(file.Rhodes.size(), 1u) << "the rhodes block follows whatever the version has";
  // The title is replaced, but comment lines are added after those already there, so "kept" stays
  // first.
  if (c.textBlock) {
    EXPECT_EQ(document.Title, "Title");
    EXPECT_EQ(document.comment, (std::vector<std::string>{"kept", "a", "b", "c"}));
  } else {
    EXPECT_EQ(document.Title, "untouched");
    EXPECT_EQ(document.comment, (std::vector<std::string>{"kept"}));
  }
}

// Each version adds parts. Version 1 adds the stitch lengths, 2 the background, 3 the back length
// and back stitches, 4 the quarter grid, 5 the text block and 6 French knots. Rhodes are read at
// every version.
INSTANTIATE_TEST_SUITE_P(
    Versions, DesignVersionTest,
    ::testing::Values(VersionCase{"v0_grid_then_rhodes", 0, false, false, false, 0, 0, false, 0},
                      VersionCase{"v1_adds_lengths", 1, true, false, false, 0, 0, false, 0},
                      VersionCase{"v2_background_after_base_length", 2, true, true, false, 0, 0, false, 0},
                      VersionCase{"v3_back_length_and_back_stitches", 3, true, true, true, 1, 0, false, 0},
                      VersionCase{"v4_quarter_grid", 4, true, true, true, 1, 8, false, 0},
                      VersionCase{"v5_text_block", 5, true, true, true, 1, 8, true, 0},
                      VersionCase{"v6_french_knots", 6, true, true, true, 1, 8, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct IdCase {
  const char* name;
  std::uint8_t colorsVersion;
  std::string stored, expected;
};

class ColorIdTest : public DesignReaderTest, public ::testing::WithParamInterface<IdCase> {};

// Version 0 stores an int32 where later versions store a string; the fields after it show the
// entry was read at the right size.
TEST_P(ColorIdTest, IdentifierIsReadAsText) {
  // Both entries carry the same identifier. Reading the second entry's name, colour and symbol
  // correctly shows that the first was read at its true size.
  const IdCase& c = GetParam();
  Read(DesignFileBuilder()
           .ColorsVersion(c.colorsVersion)
           .Color("first", c.stored, 0x010203, 7)
           .Color("second", c.stored, 0x040506, 8)
           .Build());
  ASSERT_EQ(file.Colors.size(), 2u);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(file.Colors[i].colorID, c.expected);
  EXPECT_EQ(file.Colors[1].colorName, "second");
  EXPECT_EQ(file.Colors[1].matchColor, 0xFF040506u);
  EXPECT_EQ(file.Colors[1].charID, 8);
}

// With colours version 0 the identifier is stored as a number and read back as decimal text, sign
// and all. From colours version 1 on it is stored as a string.
INSTANTIATE_TEST_SUITE_P(Identifiers, ColorIdTest,
                         ::testing::Values(IdCase{"cv0_number", 0, "310", "310"},
                                           IdCase{"cv0_negative_keeps_sign", 0, "-5", "-5"},
                                           IdCase{"cv0_zero", 0, "0", "0"},
                                           IdCase{"cv1_string", 1, "blanc", "blanc"},
                                           IdCase{"cv2_string", 2, "B5200", "B5200"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two entries with the same colour stay in file order, and orderID gives each one's place, 0 and
// then 1.
TEST_F(DesignReaderTest, ColourNumbersFollowFileOrderEvenForEqualColours) {
  Read(DesignFileBuilder().Color("a", "1", 0x123456).Color("b", "2", 0x123456).Build());
  ASSERT_EQ(file.Colors.size(), 2u);
  EXPECT_EQ(file.Colors[0].colorName, "a");
  EXPECT_EQ(file.Colors[1].colorName, "b");
  EXPECT_EQ(file.Colors[1].orderID, 1);
}

struct CellCase {
  const char* name;
  DesignFileBuilder::RawCellBytes bytes;
  std::int16_t expected;
};

class CellDecodingTest : public DesignReaderTest, public ::testing::WithParamInterface<CellCase> {};

// Each raw cell has four bytes, and only the first two count, as a little-endian signed number.
// The cases show FF FF as -1, the empty cell, whatever follows it.
TEST_P(CellDecodingTest, FirstTwoBytesAreASigned16BitColourNumber) {
  const CellCase& c = GetParam();
  Read(
      DesignFileBuilder().Version(4).Size(2, 2).RawCell(1, 1, c.bytes).RawQuarterCell(3, 2, c.bytes).Build());
  EXPECT_EQ(file.Pixels.at(1, 1), c.expected);
  // Cells left unwritten stay -1 in both grids.
  EXPECT_EQ(file.Pixels.at(1, 0), -1);
  EXPECT_EQ(file.QuarterStitchesPixels.at(3, 2), c.expected);
  EXPECT_EQ(file.QuarterStitchesPixels.at(2, 3), -1);
}

INSTANTIATE_TEST_SUITE_P(Cells, CellDecodingTest,
                         ::testing::Values(CellCase{"FF_FF_00_00_is_empty", {0xFF, 0xFF, 0x00, 0x00}, -1},
                                           CellCase{"FF_FF_FF_FF_is_empty", {0xFF, 0xFF, 0xFF, 0xFF}, -1},
                                           CellCase{"high_bytes_ignored", {0x05, 0x00, 0x01, 0x00}, 5},
                                           CellCase{"00_80_is_minus_32768", {0x00, 0x80, 0x00, 0x00}, -32768},
                                           CellCase{"FF_7F_is_32767", {0xFF, 0x7F, 0x00, 0x00}, 32767}),
                         [](const auto& info) { return std::string(info.param.name); });

// Before version 6, back stitch coordinates count whole cells and are doubled, so (1,2)-(3,2)
// becomes (2,4)-(6,4). At version 6 they are kept as written.
TEST_F(DesignReaderTest, BackStitchesInWholeCellsAreDoubledBeforeVersion6) {
  Read(DesignFileBuilder().Version(5).BackStitch(1, 2, 3, 2, 0xABCDEF).Build());
  EXPECT_EQ(file.BackStitches, (std::vector<TBackStitch>{{{2, 4}, {6, 4}, 0xFFABCDEF, 0}}));

  Read(DesignFileBuilder().Version(6).BackStitch(1, 2, 3, 2, 0xABCDEF).Build());
  EXPECT_EQ(file.BackStitches, (std::vector<TBackStitch>{{{1, 2}, {3, 2}, 0xFFABCDEF, 0}}));
}

// Even at version 3, where back stitches are doubled, rhode stitch points stay as stored.
TEST_F(DesignReaderTest, RhodeAndKnotPointsAreNeverDoubled) {
  Read(DesignFileBuilder().Version(3).Rhode(1, 1, 0, {{1, 2, 3, 4}}).Build());
  ASSERT_EQ(file.Rhodes.size(), 1u);
  EXPECT_EQ(file.Rhodes[0]->stitches[0].FromPoint, (TPoint{1, 2}));
  EXPECT_EQ(file.Rhodes[0]->stitches[0].ToPoint, (TPoint{3, 4}));
}

TEST_F(DesignReaderTest, StringsAreWindows1252) {
  // The palette name goes through Windows-1252 into UTF-8. The title's zero byte stays because the
  // stored length, not a terminator, decides where the string ends.
  Read(DesignFileBuilder().PaletteName("\x41\xE9\x80").Title(std::string("A\0B", 3)).Build());
  EXPECT_EQ(file.colorsname, "A\u00E9\u20AC");
  EXPECT_EQ(file.Title, std::string("A\0B", 3)) << "a zero byte is a character; the count decides";
}

// 9999 is the longest length allowed. Description reading correctly afterwards shows that all 9999
// bytes were consumed.
TEST_F(DesignReaderTest, StringOf9999BytesIsReadWhole) {
  Read(DesignFileBuilder().Title(std::string(9999, 'x')).Description("after").Build());
  EXPECT_EQ(file.Title, std::string(9999, 'x'));
  EXPECT_EQ(file.Description, "after");
}

TEST_F(DesignReaderTest, SignatureIsNotCompared) {
  Read(DesignFileBuilder().Signature({'J', 'U', 'N', 'K'}).Size(1, 1).Cell(0, 0, 3).Build());
  EXPECT_EQ(file.Pixels.at(0, 0), 3);
}

// An empty input is no error: it reads as an empty design.
TEST_F(DesignReaderTest, ZeroByteFileIsAnEmptyDesign) {
  Read({});
  EXPECT_EQ(file.width, 0);
  EXPECT_EQ(file.height, 0);
  EXPECT_TRUE(file.Colors.empty());
  EXPECT_TRUE(file.Pixels.empty());
  EXPECT_TRUE(file.Rhodes.empty());
}

// A design with something in every part, to cut at different places.
DesignFileBuilder RichDesign() {
  // A 3 x 2 design with every cell set to colour 2, three colours and one of each other part. The
  // cut functions below use the offsets of its parts.
  DesignFileBuilder b;
  b.Title("Rose")
      .Size(3, 2)
      .Color("Black", "310", 0x000000)
      .Color("Red", "321", 0xFF0000)
      .Color("White", "blanc", 0xFFFFFF);
  // i % 3 and i / 3 walk the cells row by row.
  for (int i = 0; i < 6; ++i) b.Cell(i % 3, i / 3, 2);
  return b.BackStitch(0, 0, 2, 2, 0).Text("T", {"x"}).FrenchKnot(1, 1, 0).Rhode(1, 1, 0, {{0, 0, 1, 1}});
}

struct TruncationCase {
  const char* name;
  std::function<std::size_t(const DesignFileBuilder&)> cut;
  std::function<void(const xkvFile&, const TStitch&)> check;
};

class TruncationTest : public DesignReaderTest, public ::testing::WithParamInterface<TruncationCase> {};

// A file that ends early is no error: what lies beyond the end reads as zero.
TEST_P(TruncationTest, ReadsAsFarAsTheFileGoes) {
  const DesignFileBuilder design = RichDesign();
  // The cut comes from the builder's offsets. The ASSERT_LT makes sure it lands inside the built
  // file.
  const std::size_t cut = GetParam().cut(design);
  Bytes bytes = design.Build();
  ASSERT_LT(cut, bytes.size());
  bytes.resize(cut);
  // Set beforehand, so each check can see whether a text block replaced it.
  document.Title = "untouched";
  ASSERT_NO_THROW(Read(bytes));
  GetParam().check(file, document);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, TruncationTest,
    ::testing::Values(
        TruncationCase{"inside_the_height",
                       [](const DesignFileBuilder& d) { return d.OffsetOf("height") + 2; },
                       [](const xkvFile& f, const TStitch&) {
                         EXPECT_EQ(f.width, 3);
                         // The cut height reads as 0, so both grids have no cells, and the title
                         // after it is empty.
                         EXPECT_EQ(f.height, 0);
                         EXPECT_TRUE(f.Pixels.empty());
                         EXPECT_EQ(f.QuarterStitchesPixels.size(), 0u);
                         EXPECT_EQ(f.Title, "");
                       }},
        TruncationCase{"inside_a_colour_identifier",
                       [](const DesignFileBuilder& d) { return d.OffsetOf("colour 1") + 4 + 3 + 4 + 1; },
                       [](const xkvFile& f, const TStitch&) {
                         ASSERT_EQ(f.Colors.size(), 2u) << "the cut entry is kept with zeros, no later one";
                         EXPECT_EQ(f.Colors[1].colorName, "Red");
                         EXPECT_EQ(f.Colors[1].colorID, "");
                         // A colour read past the end is 0, which comes back as opaque black.
                         EXPECT_EQ(f.Colors[1].matchColor, 0xFF000000u);
                         EXPECT_EQ(f.Pixels.cells(), std::vector<std::int16_t>(6, 0));
                       }},
        TruncationCase{"inside_the_pixel_grid",
                       [](const DesignFileBuilder& d) { return d.OffsetOf("pixels") + 16 + 4 * 2 + 1; },
                       [](const xkvFile& f, const TStitch& doc) {
                         EXPECT_EQ(f.Pixels.cells(), (std::vector<std::int16_t>{2, 2, 0, 0, 0, 0}));
                         EXPECT_EQ(f.QuarterStitchesPixels.cells(), std::vector<std::int16_t>(24, 0));
                         EXPECT_TRUE(f.BackStitches.empty());
                         EXPECT_EQ(doc.Title, "") << "a text block read at the end has an empty title";
                       }},
        TruncationCase{"before_the_rhodes", [](const DesignFileBuilder& d) { return d.OffsetOf("rhodes"); },
                       [](const xkvFile& f, const TStitch& doc) {
                         EXPECT_EQ(f.frenchKnots.size(), 1u);
                         EXPECT_EQ(doc.Title, "T");
                         EXPECT_TRUE(f.Rhodes.empty());
                       }},
        TruncationCase{"inside_a_rhode_stitch",
                       [](const DesignFileBuilder& d) { return d.OffsetOf("end") - 3; },
                       [](const xkvFile& f, const TStitch&) {
                         ASSERT_EQ(f.Rhodes.size(), 1u);
                         EXPECT_EQ(f.Rhodes[0]->stitches, (std::vector<TBackStitch>{{{0, 0}, {1, 0}, 0, 0}}));
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

struct CutGridCase {
  const char* name;
  DesignFileBuilder design;
  std::function<std::size_t(const DesignFileBuilder&)> cut;
  // What follows "rose.xkv ends at byte <cut>, " in each warning.
  std::vector<std::string> warnings;
};

class CutGridTest : public DesignReaderTest, public ::testing::WithParamInterface<CutGridCase> {};

// Cells beyond the end read as colour 0, which may paint the rest of the chart: the reader says so.
TEST_P(CutGridTest, WarnsOfTheCellsTheEndLeavesAsColourZero) {
  // ReadDesignData returns its warnings, and each one starts with the name and the byte where the
  // file ends.
  const CutGridCase& c = GetParam();
  const std::size_t cut = c.cut(c.design);
  Bytes bytes = c.design.Build();
  ASSERT_LE(cut, bytes.size());
  bytes.resize(cut);
  std::vector<std::string> expected;
  for (const std::string& warning : c.warnings)
    expected.push_back("rose.xkv ends at byte " + std::to_string(cut) + ", " + warning);
  EXPECT_EQ(ReadDesignData(file, document, bytes, "rose.xkv"), expected);
}

// A cut cell counts among those after the cut: 2 whole cells of 6 leave 4, and 20 of 24 quarter
// cells leave 4. Colour 0 is named as the chart names it. With no colours read, the cells are only
// called empty. A cut after the grids, an uncut file and an empty file give no warnings.
INSTANTIATE_TEST_SUITE_P(
    Cuts, CutGridTest,
    ::testing::Values(
        CutGridCase{"inside_the_grid",
                    RichDesign(),
                    [](const DesignFileBuilder& d) { return d.OffsetOf("pixels") + 16 + 4 * 2 + 1; },
                    {"inside the grid: the 4 cells after it read as colour 0 (Black 310)",
                     "before the quarter-stitch grid: its 24 quarter cells read as colour 0 (Black 310)"}},
        CutGridCase{"inside_the_grid_of_a_file_without_quarter_stitches",
                    RichDesign().Version(3),
                    [](const DesignFileBuilder& d) { return d.OffsetOf("pixels") + 16 + 4 * 5; },
                    {"inside the grid: the 1 cell after it reads as colour 0 (Black 310)"}},
        CutGridCase{"inside_the_quarter_stitch_grid",
                    RichDesign(),
                    [](const DesignFileBuilder& d) { return d.OffsetOf("quarters") + 16 + 4 * 20 + 2; },
                    {"inside the quarter-stitch grid: the 4 quarter cells after it read as colour 0 (Black "
                     "310)"}},
        CutGridCase{"inside_the_colours",
                    RichDesign(),
                    [](const DesignFileBuilder& d) { return d.OffsetOf("colour 1") + 4 + 3 + 4 + 1; },
                    {"before the grid: its 6 cells read as colour 0 (Black 310)",
                     "before the quarter-stitch grid: its 24 quarter cells read as colour 0 (Black 310)"}},
        CutGridCase{"before_any_colour",
                    RichDesign(),
                    [](const DesignFileBuilder& d) { return d.OffsetOf("colours") + 16; },
                    {"before the grid: its 6 cells are empty",
                     "before the quarter-stitch grid: its 24 quarter cells are empty"}},
        CutGridCase{"after_the_grids",
                    RichDesign(),
                    [](const DesignFileBuilder& d) { return d.OffsetOf("text"); },
                    {}},
        CutGridCase{
            "whole_file", RichDesign(), [](const DesignFileBuilder& d) { return d.OffsetOf("end"); }, {}},
        CutGridCase{"zero_bytes", RichDesign(), [](const DesignFileBuilder&) { return std::size_t{0}; }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
  const char* name;
  int version;
  const char* countAt;  // the part whose count is made huge
  // Bytes from the part's offset to its count field.
  std::size_t headerBytes;
};

class HugeCountTest : public DesignReaderTest, public ::testing::WithParamInterface<CountCase> {};

// A count far beyond the file's end stops at the end: no hang, no allocation by the count.
TEST_P(HugeCountTest, CountBeyondTheEndStopsThere) {
  const CountCase& c = GetParam();
  const DesignFileBuilder design =
      DesignFileBuilder().Version(static_cast<std::uint8_t>(c.version)).WithoutRhodesBlock();
  // Without a rhodes block, the file can end right after the patched count, which is set to
  // 0x7FFFFFFF with nothing after it.
  const std::size_t at = design.OffsetOf(c.countAt) + c.headerBytes;
  Bytes bytes = design.Build();
  bytes.resize(at + 4);
  PutInt32(bytes, at, 0x7FFFFFFF);
  ASSERT_NO_THROW(Read(bytes));
  EXPECT_TRUE(file.Colors.empty());
  EXPECT_TRUE(file.BackStitches.empty());
  EXPECT_TRUE(file.frenchKnots.empty());
  EXPECT_TRUE(file.Rhodes.empty());
  EXPECT_TRUE(document.comment.empty());
}

// For the text block, the comment line count lies 4 bytes further in than the other counts.
INSTANTIATE_TEST_SUITE_P(Counts, HugeCountTest,
                         ::testing::Values(CountCase{"colours", 6, "colours", 16},
                                           CountCase{"back_stitches", 6, "backstitches", 16},
                                           CountCase{"comment_lines", 6, "text", 16 + 4},
                                           CountCase{"french_knots", 6, "frenchknots", 16},
                                           CountCase{"rhodes", 6, "end", 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignReaderTest, HugeRhodeStitchCountStopsAtTheEnd) {
  // A rhode with no stitches puts its stitch count in the file's last 4 bytes. A huge count there
  // leaves the rhode read but empty.
  Bytes bytes = DesignFileBuilder().Rhode(1, 1, 0, {}).Build();
  PutInt32(bytes, bytes.size() - 4, 0x7FFFFFFF);
  ASSERT_NO_THROW(Read(bytes));
  ASSERT_EQ(file.Rhodes.size(), 1u);
  EXPECT_TRUE(file.Rhodes[0]->stitches.empty());
}

struct HostileCase {
  const char* name;
  std::function<Bytes()> bytes;
  std::function<std::string()> message;
};

class HostileFileTest : public DesignReaderTest, public ::testing::WithParamInterface<HostileCase> {};

// A rejected file leaves the target and the document as they were.
TEST_P(HostileFileTest, IsRejectedWithAMessageNamingFileFieldAndOffset) {
  document.Title = "before";
  file.width = 77;
  try {
    Read(GetParam().bytes());
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message());
  }
  EXPECT_EQ(file.width, 77);
  EXPECT_EQ(document.Title, "before");
}

// Version 5 with a text block and four colours, so the offsets of "colour 3", "width" and "height"
// exist to overwrite.
DesignFileBuilder FourColours() {
  return DesignFileBuilder()
      .Version(5)
      .Text("new", {})
      .Color("a", "1", 0)
      .Color("b", "2", 0)
      .Color("c", "3", 0)
      .Color("d", "4", 0);
}

// Overwrites the int32 at the start of the named part: for a colour that is its name's length, and
// for width or height the value itself.
Bytes WithInt32(DesignFileBuilder design, const char* part, std::int32_t value) {
  Bytes bytes = design.Build();
  PutInt32(bytes, design.OffsetOf(part), value);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Rejections, HostileFileTest,
    ::testing::Values(
        HostileCase{"string_longer_than_9999", [] { return WithInt32(FourColours(), "colour 3", 40000); },
                    [] {
                      // The message names the colour, the field and the offset of the bad length.
                      return "rose.xkv: colour 3: name: string length 40000 exceeds 9999 (offset " +
                             Hex(FourColours().OffsetOf("colour 3")) + ")";
                    }},
        HostileCase{
            "negative_string_length",
            [] {
              Bytes b = FourColours().Build();
              // Offset 36 holds the colorsname length, which is why the message reports 0x24.
              PutInt32(b, 36, -1);
              return b;
            },
            [] { return std::string("rose.xkv: colorsname: string length -1 is negative (offset 0x24)"); }},
        HostileCase{"negative_width", [] { return WithInt32(FourColours(), "width", -3); },
                    [] {
                      return "rose.xkv: width: -3 is negative (offset " +
                             Hex(FourColours().OffsetOf("width")) + ")";
                    }},
        HostileCase{"negative_height", [] { return WithInt32(FourColours(), "height", -1); },
                    [] {
                      return "rose.xkv: height: -1 is negative (offset " +
                             Hex(FourColours().OffsetOf("height")) + ")";
                    }},
        HostileCase{"more_than_4096_x_4096_cells", [] { return FourColours().Size(4097, 4096).Build(); },
                    [] {
                      // 4097 * 4096 = 16781312, which is more than 4096 * 4096 = 16777216. The
                      // offset given is the width's.
                      return "rose.xkv: size: 4097 x 4096 exceeds 16777216 cells (offset " +
                             Hex(FourColours().OffsetOf("width")) + ")";
                    }},
        HostileCase{"one_side_too_long_for_the_quarter_grid",
                    [] { return FourColours().Size(0, 0x7FFFFFFF).Build(); },
                    [] {
                      // Although 0 x 2147483647 has no cells at all, the long side alone is
                      // refused, with the same message.
                      return "rose.xkv: size: 0 x 2147483647 exceeds 16777216 cells (offset " +
                             Hex(FourColours().OffsetOf("width")) + ")";
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// 64 bytes of another kind of file: its signature, then text, which no design's lengths hold.
Bytes OtherFile(std::string_view signature) {
  // The signature is padded with 'x' up to 64 bytes.
  Bytes bytes(signature.begin(), signature.end());
  bytes.resize(64, 'x');
  return bytes;
}

struct OtherKindCase {
  const char* name;
  Bytes bytes;
  std::string kind;
};

class OtherKindTest : public DesignReaderTest, public ::testing::WithParamInterface<OtherKindCase> {};

TEST_P(OtherKindTest, IsNamedBeforeAnyFieldOfADesign) {
  try {
    Read(GetParam().bytes);
    FAIL() << "no error";
  } catch (const Error& e) {
    // The kind is named before any design field is read, so no length error appears in its place.
    EXPECT_EQ(std::string(e.what()), "rose.xkv is not a Velloran design: it is " + GetParam().kind);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OtherKindTest,
    ::testing::Values(OtherKindCase{"png", OtherFile("\x89PNG\r\n\x1A\n"), "a PNG picture"},
                      OtherKindCase{"jpeg", OtherFile("\xFF\xD8\xFF\xE0"), "a JPEG picture"},
                      OtherKindCase{"gif", OtherFile("GIF89a"), "a GIF picture"},
                      OtherKindCase{"bmp", OtherFile(std::string_view("BM\x40\0\0\0", 6)), "a BMP picture"},
                      OtherKindCase{"pdf", OtherFile("%PDF-1.7"), "a PDF document"},
                      OtherKindCase{"zip", OtherFile("PK\x03\x04"), "a ZIP archive"},
                      OtherKindCase{"pes", OtherFile("#PES0001"), "a PES embroidery file"},
                      OtherKindCase{"pec", OtherFile("#PEC0001"), "a PEC embroidery file"},
                      OtherKindCase{"dst", OtherFile("LA:rose            "), "a DST embroidery file"}),
    [](const auto& info) { return std::string(info.param.name); });

// A signature is never compared, so a design may start like anything; one that starts like another
// kind of file opens with a warning, and "BM" alone is no bitmap.
TEST_F(DesignReaderTest, ADesignThatStartsLikeAnotherKindOfFileOpensWithAWarning) {
  const DesignFileBuilder design = DesignFileBuilder().Size(1, 1).Color("Black", "310", 0).Cell(0, 0, 0);
  // A file starting like a ZIP archive is still read, with cell 0 intact, and gives one warning.
  // Starting with "BM" and zeros gives none.
  EXPECT_EQ(ReadDesignData(file, document, DesignFileBuilder(design).Signature({'P', 'K', 3, 4}).Build(),
                           "rose.xkv"),
            (std::vector<std::string>{
                "rose.xkv looks like a ZIP archive, not a Velloran design: check that it is the design you "
                "meant"}));
  EXPECT_EQ(file.Pixels.cells(), std::vector<std::int16_t>{0});
  EXPECT_TRUE(ReadDesignData(file, document, DesignFileBuilder(design).Signature({'B', 'M', 0, 0}).Build(),
                             "rose.xkv")
                  .empty());
}

TEST_F(DesignReaderTest, LargestAllowedSizeIsRead) {
  // Version 3 has no quarter grid, so only the main grid's 16777216 cells are allocated. The last
  // one is at index 16777215.
  Read(DesignFileBuilder().Version(3).Size(4096, 4096).Cell(4095, 4095, 9).Build());
  EXPECT_EQ(file.Pixels.size(), 4096u * 4096u);
  EXPECT_EQ(file.Pixels.at(4095, 4095), 9);
}

TEST_F(DesignReaderTest, ReadsAFileFromDisk) {
  test::TempFolder folder;
  // ReadDesignFile reads by path, and a name ending in .xkvp is accepted.
  const auto path = folder.path() / "rose.xkvp";
  DesignFileBuilder().Size(2, 1).Cell(1, 0, 4).Text("On disk", {}).WriteTo(path);
  ReadDesignFile(file, document, path.string());
  EXPECT_EQ(file.Pixels.cells(), (std::vector<std::int16_t>{-1, 4}));
  EXPECT_EQ(document.Title, "On disk");
}

TEST_F(DesignReaderTest, MissingFileIsAnErrorNamingIt) {
  test::TempFolder folder;
  const auto path = (folder.path() / "gone.xkv").string();
  try {
    ReadDesignFile(file, document, path);
    FAIL() << "no error";
  } catch (const Error& e) {
    // The reason after "cannot open: " comes from the system and varies, so only the prefix is
    // checked: rfind at position 0 returns 0 only for a match at the start.
    EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot open: ", 0), 0u) << e.what();
  }
}

// The name as the user gave it, in any language.
TEST_F(DesignReaderTest, ErrorsFromAFileNameItWithoutItsFolder) {
  test::TempFolder folder;
  Bytes bytes = DesignFileBuilder().Build();
  // A colorsname length of 10000 is one past the limit. The message must start with the bare file
  // name, without the folder, and a non-ASCII name must survive the UTF-8 conversions.
  PutInt32(bytes, 36, 10000);
  for (const std::string name : {"bad.xkv", "Rosé ♥ 刺繍.xkv"}) {
    const std::string path = PathToUtf8(folder.path() / PathFromUtf8(name));
    std::ofstream(PathFromUtf8(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    try {
      ReadDesignFile(file, document, path);
      ADD_FAILURE() << "no error for " << name;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), name + ": colorsname: string length 10000 exceeds 9999 (offset 0x24)");
    }
  }
}

TEST(PackedToAlphaColor, RedComesFromTheFirstByteAndAlphaIsOpaque) {
  // Stored bytes 11 22 33 44, read little-endian.
  EXPECT_EQ(PackedToAlphaColor(0x44332211u), 0xFF112233u);
  EXPECT_EQ(PackedToAlphaColor(0u), 0xFF000000u);
}

}  // namespace
}  // namespace moraveen
