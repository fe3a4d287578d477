/*
 * Tests DesignSession over a throw-away library with one symbol set and one palette, plus a
 * preview that records its calls. A successful open exposes the design, the read file and the row
 * list, and drives the preview through create, draw, show and release. A second open replaces all
 * three. Every failing open, whether in the file, the library or the disk, must leave the earlier
 * design, its rows, their bitmaps and their pointers exactly as they were, or leave nothing open.
 * Warnings from reading a truncated file stay with the open design until the next open or Release.
 * DesignDocumentName maps the chosen path to the name the design is kept under.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/Error.h"
#include "open/OpenDesign.h"
#include "open/OpenFixtures.h"
#include "support/DesignFileBuilder.h"

namespace moraveen {
namespace {

using test::DesignFileBuilder;
using test::Library;
using test::RecordingPictures;

// `chosen` is the path given to DesignDocumentName and `kept` is the expected result.
struct NameCase {
  std::string name;
  std::string chosen;
  std::string kept;
};

class DocumentNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(DocumentNameTest, ExtensionBecomesXkv) {
  EXPECT_EQ(DesignDocumentName(GetParam().chosen), GetParam().kept);
}

// The cases show that only the part after the last separator (slash or backslash) counts. Only its
// last extension becomes ".xkv", and a name without one gets ".xkv" appended.
INSTANTIATE_TEST_SUITE_P(
    Open, DocumentNameTest,
    testing::Values(NameCase{"xkvp_becomes_xkv", "/work/rose.xkvp", "/work/rose.xkv"},
                    NameCase{"xkv_stays", "/work/rose.xkv", "/work/rose.xkv"},
                    NameCase{"windows_path", "C:\\Work\\rose.xkvp", "C:\\Work\\rose.xkv"},
                    NameCase{"no_extension_gets_one", "/work/rose", "/work/rose.xkv"},
                    NameCase{"dot_in_folder_is_no_extension", "/work/v1.5/rose", "/work/v1.5/rose.xkv"},
                    NameCase{"only_the_last_extension", "/work/rose.old.xkvp", "/work/rose.old.xkv"}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// A library with the default symbol set and one palette, and a session over it.
struct SessionFixture : testing::Test {
  Library library;
  RecordingPictures pictures;
  // Members are initialised in declaration order, so `library` and `pictures` exist before the
  // session takes their folders and address.
  DesignSession session{library.folders, &pictures, {}};

  SessionFixture() {
    // Six symbols cover RoseLike's charIDs 1 and 4. Each palette line is name, id, red, green,
    // blue, charID.
    library.AddSymbolSet("standard.chr", "Standard Art Symbole", "ABCDEF");
    library.AddPalette("basic.ctb", "Basic",
                       {"Black,310,0,0,0,0", "Red,666,255,0,0,1", "Blue,820,0,0,255,2"});
  }

  // Writes into the temporary library root, so the file goes away with the folder.
  std::string Write(const std::string& name, const DesignFileBuilder& builder) {
    const auto path = library.root / name;
    builder.WriteTo(path);
    return path.string();
  }
  // Dereferences ColorSymbolList, so call it only while a design is open.
  std::vector<TAlphaColor> RowColours() const {
    std::vector<TAlphaColor> colours;
    for (const TColorSymbols& row : *session.ColorSymbolList()) colours.push_back(row.Color);
    return colours;
  }
};

// Red (charID 1) fills cell (0,0) and green (charID 4) fills (1,1), and a blue back stitch has no
// colour of its own in the design. "Standard Symbole" selects the default set.
DesignFileBuilder RoseLike() {
  return DesignFileBuilder()
      .Version(6)
      .PaletteName("Basic")
      .CharsName("Standard Symbole")
      .Size(3, 2)
      .Color("Red", "666", 0xFF0000, 1)
      .Color("Green", "699", 0x00FF00, 4)
      .Cell(0, 0, 0)
      .Cell(1, 1, 1)
      .BackStitch(0, 0, 2, 0, 0x0000FF);
}

TEST_F(SessionFixture, OpenReadsTheDesignWithItsColoursAndPreview) {
  const std::string file = Write("rose.xkvp", RoseLike());
  // The file is chosen as ".xkvp" but kept as ".xkv", as the next checks show.
  session.OpenDesignFile(file, "");

  const TStitch* design = session.CurrentDesign();
  ASSERT_NE(design, nullptr);
  const std::string kept = (library.root / "rose.xkv").string();
  EXPECT_EQ(design->filename(), kept);
  EXPECT_EQ(design->colorsname(), "Basic");
  // The design's colours in number order, then the palette's missing ones in line order.
  std::vector<TAlphaColor> table;
  for (const auto& [color, info] : *design->Colors) table.push_back(color);
  // Red and green come from the design. Black and blue are added from the palette because red is
  // already present. Blue is therefore in the table before the back stitches are counted, so it
  // gets a row, while unstitched black gets none.
  EXPECT_EQ(table, (std::vector<TAlphaColor>{0xFFFF0000, 0xFF00FF00, 0xFF000000, 0xFF0000FF}));
  EXPECT_EQ(RowColours(), (std::vector<TAlphaColor>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
  // A successful open creates, draws and shows a preview, then releases it.
  EXPECT_EQ(pictures.calls, (std::vector<std::string>{"create", "draw", "show", "release"}));
  EXPECT_EQ(session.CurrentDesignFile()->width, 3);
  EXPECT_EQ(session.CurrentDesignFile()->height, 2);
}

TEST_F(SessionFixture, SecondOpenReplacesEverything) {
  session.OpenDesignFile(Write("rose.xkv", RoseLike()), "");
  const std::string heart = Write("heart.xkv", DesignFileBuilder()
                                                   .Version(6)
                                                   .PaletteName("Basic")
                                                   .Size(1, 1)
                                                   .Color("Black", "310", 0x000000, 0)
                                                   .Cell(0, 0, 0));
  // A non-empty patterns path is stored on the new design.
  session.OpenDesignFile(heart, "/patterns");

  EXPECT_EQ(RowColours(), (std::vector<TAlphaColor>{0xFF000000}));
  EXPECT_EQ(session.CurrentDesignFile()->width, 1);
  EXPECT_EQ(session.CurrentDesign()->PatternsPath, "/patterns");
}

// One way an open fails: `prepare` breaks the library or the disk and returns the file to open.
struct FailedOpenCase {
  std::string name;
  std::function<std::string(SessionFixture&)> prepare;
  std::vector<std::string> previewCalls = {};  // those of the failed open
  friend void PrintTo(const FailedOpenCase& c, std::ostream* os) { *os << c.name; }
};

class FailedOpenTest : public SessionFixture, public testing::WithParamInterface<FailedOpenCase> {};

// The pointers are taken before the failure so identity, not just content, can be checked
// afterwards. The cleared calls hold only those of the failed open.
TEST_P(FailedOpenTest, LeavesTheOpenDesignAndItsPreviewAsTheyWere) {
  session.OpenDesignFile(Write("rose.xkv", RoseLike()), "");
  const TStitch* design = session.CurrentDesign();
  const xkvFile* file = session.CurrentDesignFile();
  const std::vector<TColorSymbols>* rows = session.ColorSymbolList();
  pictures.calls.clear();

  // "/elsewhere" would show up in the old design's PatternsPath if the failed open had touched it.
  EXPECT_THROW(session.OpenDesignFile(GetParam().prepare(*this), "/elsewhere"), Error);

  ASSERT_EQ(session.CurrentDesign(), design);
  EXPECT_EQ(design->filename(), (library.root / "rose.xkv").string());
  EXPECT_EQ(design->PatternsPath, "");
  EXPECT_EQ(session.CurrentDesignFile(), file);
  EXPECT_EQ(file->width, 3);
  ASSERT_EQ(session.ColorSymbolList(), rows);
  EXPECT_EQ(RowColours(), (std::vector<TAlphaColor>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
  // The rows still draw with the document's own bitmaps.
  const auto& bitmaps = design->chars->dic.at(0);
  for (const TColorSymbols& row : *rows) {
    const auto drawn = bitmaps.find(row.Color);
    ASSERT_NE(drawn, bitmaps.end());
    EXPECT_EQ(row.SymbolBitmap, drawn->second.get());
  }
  EXPECT_EQ(pictures.calls, GetParam().previewCalls);
}

// The same failures with no earlier design must leave all three accessors null.
TEST_P(FailedOpenTest, WithNothingOpenLeavesNothingOpen) {
  EXPECT_THROW(session.OpenDesignFile(GetParam().prepare(*this), ""), Error);

  EXPECT_EQ(session.CurrentDesign(), nullptr);
  EXPECT_EQ(session.CurrentDesignFile(), nullptr);
  EXPECT_EQ(session.ColorSymbolList(), nullptr);
  EXPECT_EQ(pictures.calls, GetParam().previewCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Open, FailedOpenTest,
    testing::Values(
        FailedOpenCase{"missing_file",
                       [](SessionFixture& f) { return (f.library.root / "missing.xkvp").string(); }},
        FailedOpenCase{"folder_instead_of_a_file",
                       [](SessionFixture& f) {
                         std::filesystem::create_directory(f.library.root / "folder.xkv");
                         return (f.library.root / "folder.xkv").string();
                       }},
        FailedOpenCase{"name_longer_than_a_string_may_be",
                       [](SessionFixture& f) {
                         DesignFileBuilder::Bytes bytes = RoseLike().Build();
                         // Overwrites the 32-bit value at the "colour 1" offset with 10000, a
                         // string length the reader refuses.
                         test::PutInt32(bytes, RoseLike().OffsetOf("colour 1"), 10000);
                         return f.library.root
                             .Write("long.xkv", std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                                 bytes.size()))
                             .string();
                       }},
        FailedOpenCase{"more_cells_than_a_design_may_have",
                       [](SessionFixture& f) { return f.Write("huge.xkv", RoseLike().Size(4096, 4097)); }},
        FailedOpenCase{"bad_palette_in_the_library",
                       [](SessionFixture& f) {
                         // The design asks for "Basic", yet a broken palette file elsewhere in the
                         // folder still fails the open.
                         f.library.AddPalette("bad.ctb", "Bad", {"Broken,1,red,0,0,0"});
                         return f.Write("heart.xkv", RoseLike());
                       }},
        FailedOpenCase{
            "bad_symbol_set_in_the_library",
            [](SessionFixture& f) {
              // A symbol line that is not a number.
              test::WriteLines(f.library.folders.characters / "bad.chr", {"Bad", "Bad", "F,0,0", "x"});
              return f.Write("heart.xkv", RoseLike());
            }},
        // Read and drawn, then refused: the picture made for it is released, never shown.
        FailedOpenCase{"symbol_set_missing",
                       [](SessionFixture& f) {
                         // The design's set name means the default set, which is gone. The file is
                         // read and drawn first, so create and draw happen, and the picture is
                         // released without being shown.
                         std::filesystem::remove(f.library.folders.characters / "standard.chr");
                         return f.Write("heart.xkv", RoseLike());
                       },
                       {"create", "draw", "release"}}),
    [](const testing::TestParamInfo<FailedOpenCase>& info) { return info.param.name; });

// The open design carries what reading it warned of until the next open or the release.
TEST_F(SessionFixture, WarningsBelongToTheOpenDesign) {
  // Cuts the file just inside the 3 x 2 grid. One cell is read and the other 5 default to colour
  // 0, and the whole 6 x 4 quarter grid (24 quarter cells) does the same.
  const std::size_t end = RoseLike().OffsetOf("pixels") + 16 + 4;
  session.OpenDesignFile(Write("cut.xkv", RoseLike().TruncateAt(end)), "");
  const std::string ends = "cut.xkv ends at byte " + std::to_string(end) + ", ";
  EXPECT_EQ(session.Warnings(),
            (std::vector<std::string>{
                ends + "inside the grid: the 5 cells after it read as colour 0 (Red 666)",
                ends + "before the quarter-stitch grid: its 24 quarter cells read as colour 0 (Red 666)"}));
  // The five cut cells count for red, so red still heads the rows.
  EXPECT_EQ(RowColours().front(), 0xFFFF0000) << "the cut cells are the first colour's";

  // A clean open clears the earlier warnings, and so does Release on a truncated design.
  session.OpenDesignFile(Write("rose.xkv", RoseLike()), "");
  EXPECT_TRUE(session.Warnings().empty());
  session.OpenDesignFile(Write("cut.xkv", RoseLike().TruncateAt(end)), "");
  session.Release();
  EXPECT_TRUE(session.Warnings().empty());
}

TEST_F(SessionFixture, ReleaseFreesEverything) {
  session.OpenDesignFile(Write("rose.xkv", RoseLike()), "");
  session.Release();
  EXPECT_EQ(session.CurrentDesign(), nullptr);
  EXPECT_EQ(session.ColorSymbolList(), nullptr);
  EXPECT_EQ(session.CurrentDesignFile(), nullptr);
  // Release with nothing open is expected to return without an error.
  session.Release();
}

}  // namespace
}  // namespace moraveen
