#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/Error.h"
#include "design/OpenDesign.h"
#include "open/OpenFixtures.h"
#include "support/DesignFileBuilder.h"

namespace moraveen {
namespace {

using test::DesignFileBuilder;
using test::Library;
using test::RecordingPictures;
using test::RecordingView;

struct NameCase {
  std::string name;
  std::string chosen;
  std::string kept;
};

class DocumentNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(DocumentNameTest, ExtensionBecomesXkv) {
  EXPECT_EQ(DesignDocumentName(GetParam().chosen), GetParam().kept);
}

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
  RecordingView view;
  RecordingPictures pictures;
  DesignSession session{library.folders, view, &pictures, {}};

  SessionFixture() {
    library.AddSymbolSet("standard.chr", "Standard Art Symbole", "ABCDEF");
    library.AddPalette("basic.ctb", "Basic",
                       {"Black,310,0,0,0,0", "Red,666,255,0,0,1", "Blue,820,0,0,255,2"});
  }

  std::string Write(const std::string& name, const DesignFileBuilder& builder) {
    const auto path = library.root / name;
    builder.WriteTo(path);
    return path.string();
  }
  std::vector<TAlphaColor> RowColours() const {
    std::vector<TAlphaColor> colours;
    for (const TColorSymbols& row : *session.ColorSymbolList()) colours.push_back(row.Color);
    return colours;
  }
};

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

TEST_F(SessionFixture, OpenShowsTheDesign) {
  const std::string file = Write("rose.xkvp", RoseLike());
  session.OpenDesignFile(file, "");

  const TStitch* design = session.CurrentDesign();
  ASSERT_NE(design, nullptr);
  const std::string kept = (library.root / "rose.xkv").string();
  EXPECT_EQ(design->filename(), kept);
  EXPECT_EQ(view.caption, "Moraveen  " + kept);
  EXPECT_TRUE(design->fileSaved);
  EXPECT_TRUE(design->FileNameAssigned);
  EXPECT_EQ(view.paletteName, "Basic");
  // The design's colours in number order, then the palette's missing ones in line order.
  std::vector<TAlphaColor> table;
  for (const auto& [color, info] : *design->Colors) table.push_back(color);
  EXPECT_EQ(table, (std::vector<TAlphaColor>{0xFFFF0000, 0xFF00FF00, 0xFF000000, 0xFF0000FF}));
  EXPECT_EQ(RowColours(), (std::vector<TAlphaColor>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
  EXPECT_EQ(view.gridRowCount, 3);
  EXPECT_EQ(view.colorCountLabel, "3");
  EXPECT_EQ(view.widthLabel, "3");
  EXPECT_EQ(view.heightLabel, "2");
  EXPECT_EQ(view.infoBarVisible, true);
  EXPECT_EQ(view.gridVisible, true);
  EXPECT_EQ(pictures.calls, (std::vector<std::string>{"create", "draw", "show", "release"}));
  EXPECT_EQ(session.CurrentDesignFile()->width, 3);
}

TEST_F(SessionFixture, SecondOpenReplacesEverything) {
  session.OpenDesignFile(Write("rose.xkv", RoseLike()), "");
  const std::string heart = Write("heart.xkv", DesignFileBuilder()
                                                   .Version(6)
                                                   .PaletteName("Basic")
                                                   .Size(1, 1)
                                                   .Color("Black", "310", 0x000000, 0)
                                                   .Cell(0, 0, 0));
  session.OpenDesignFile(heart, "/patterns");

  EXPECT_EQ(RowColours(), (std::vector<TAlphaColor>{0xFF000000}));
  EXPECT_EQ(view.gridRowCount, 1);
  EXPECT_EQ(view.widthLabel, "1");
  EXPECT_EQ(session.CurrentDesign()->PatternsPath, "/patterns");
}

TEST_F(SessionFixture, FailedReadKeepsWhatWasReplacedBeforeIt) {
  session.OpenDesignFile(Write("rose.xkv", RoseLike()), "");
  pictures.calls.clear();
  const std::string missing = (library.root / "missing.xkvp").string();

  EXPECT_THROW(session.OpenDesignFile(missing, ""), Error);

  ASSERT_NE(session.CurrentDesign(), nullptr) << "the new document stays";
  EXPECT_EQ(session.CurrentDesign()->Colors, nullptr) << "it has no colour table yet";
  ASSERT_NE(session.ColorSymbolList(), nullptr);
  EXPECT_TRUE(session.ColorSymbolList()->empty());
  ASSERT_NE(session.CurrentDesignFile(), nullptr);
  EXPECT_EQ(session.CurrentDesignFile()->width, 0) << "the new, empty design file";
  EXPECT_EQ(view.caption, "Moraveen  " + (library.root / "missing.xkv").string());
  EXPECT_EQ(view.gridRowCount, 3) << "the previous grid stays on screen";
  EXPECT_EQ(view.widthLabel, "3");
  EXPECT_TRUE(pictures.calls.empty()) << "no picture was made";
}

TEST_F(SessionFixture, FailedDocumentConstructionLeavesNoDocumentAndNoStaleRows) {
  session.OpenDesignFile(Write("rose.xkv", RoseLike()), "");
  library.AddPalette("bad.ctb", "Bad", {"Broken,1,red,0,0,0"});

  EXPECT_THROW(session.OpenDesignFile(Write("heart.xkv", RoseLike()), ""), ConvertError);

  EXPECT_EQ(session.CurrentDesign(), nullptr);
  // The rows borrowed their bitmaps from the freed document, so they went with it.
  EXPECT_EQ(session.ColorSymbolList(), nullptr);
  ASSERT_NE(session.CurrentDesignFile(), nullptr) << "the previous design file stays";
  EXPECT_EQ(session.CurrentDesignFile()->width, 3);
  EXPECT_EQ(view.caption, "Moraveen  " + (library.root / "rose.xkv").string());
}

TEST_F(SessionFixture, PreviewIsReleasedWhenTheOpenFailsAfterItWasMade) {
  std::filesystem::remove(library.folders.characters / "standard.chr");
  EXPECT_THROW(session.OpenDesignFile(Write("rose.xkv", RoseLike()), ""), Error);

  EXPECT_EQ(pictures.calls, (std::vector<std::string>{"create", "draw", "release"}));
  EXPECT_EQ(view.infoBarVisible, true);
  EXPECT_FALSE(view.gridVisible.has_value());
}

TEST_F(SessionFixture, ReleaseFreesEverything) {
  session.OpenDesignFile(Write("rose.xkv", RoseLike()), "");
  session.Release();
  EXPECT_EQ(session.CurrentDesign(), nullptr);
  EXPECT_EQ(session.ColorSymbolList(), nullptr);
  EXPECT_EQ(session.CurrentDesignFile(), nullptr);
  session.Release();
}

}  // namespace
}  // namespace moraveen
