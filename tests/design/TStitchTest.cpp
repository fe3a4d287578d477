/*
 * Tests how a design document is built through the library fixture. Palette and Symbols supply
 * library text before Load. The test then checks the defaults, the fixture's folders and both
 * libraries it read, and shows that a bad symbol number makes Load throw ConvertError.
 * TRhode::Clone must give an independent stitch list with original cleared. DefaultLibraryFolders
 * must build its folders from WINEPREFIX and HOME off Windows, and from ProgramData on Windows.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "design/LibraryFixture.h"
#include "design/TStitch.h"
#include "support/ScopedEnv.h"

namespace moraveen {
namespace {

using test::ScopedEnv;

using TStitchTest = test::LibraryFixture;

TEST_F(TStitchTest, ConstructionSetsTheDefaultsAndReadsBothLibraries) {
  // The palette is expected below under the key "Demo v1", which this text's ###Demo and ;$V1
  // lines give.
  Palette("p.ctb", "###Demo\n;$V1\nBlack,310,0,0,0,3\n");
  Symbols("s.chr", "Cross\n\nArial\n65\n");
  const auto document = Load();
  EXPECT_TRUE(document->comment.empty());
  EXPECT_EQ(document->defaultCharacters, "Standard Art Symbole");
  EXPECT_EQ(document->PalettesPath, folders.palettes);
  EXPECT_EQ(document->CharactersPath, folders.characters);
  EXPECT_EQ(document->filename(), "");
  EXPECT_EQ(document->Colors, nullptr);
  EXPECT_EQ(document->chars, nullptr);
  EXPECT_TRUE(document->ColorPalettes.contains("Demo v1"));
  EXPECT_TRUE(document->characters.contains("Cross"));
}

TEST_F(TStitchTest, BadSymbolSetFailsTheConstruction) {
  Palette("p.ctb", "###Demo\n");
  // The same symbol set as above, with x where 65 stood: that field fails to convert, so
  // construction throws.
  Symbols("s.chr", "Cross\n\nArial\nx\n");
  EXPECT_THROW(Load(), ConvertError);
}

TEST(TRhode, CloneCopiesEverythingButOriginalIntoASeparateList) {
  TRhode source;
  source.width = 3;
  source.height = 4;
  source.stitches = {{{1, 2}, {3, 4}, 0, 0}, {{5, 6}, {7, 8}, 0, 0}};
  source.name = "star";
  source.color = 0xFF112233;
  source.index = 9;
  source.original = true;

  // source.original is true, yet the copy's is false; every other field checked carries over.
  const auto copy = source.Clone();
  EXPECT_EQ(copy->width, 3);
  EXPECT_EQ(copy->height, 4);
  EXPECT_EQ(copy->stitches, source.stitches);
  EXPECT_EQ(copy->name, "star");
  EXPECT_EQ(copy->color, 0xFF112233u);
  EXPECT_EQ(copy->index, 9);
  EXPECT_FALSE(copy->original);

  // Emptying the copy's list leaves the source's two stitches, so the two lists are not shared.
  copy->stitches.clear();
  EXPECT_EQ(source.stitches.size(), 2u);
}

TEST(TRhode, CloneOfAnEmptyRhodeHasItsOwnEmptyList) {
  TRhode source;
  const auto copy = source.Clone();
  copy->stitches.push_back({});
  EXPECT_TRUE(source.stitches.empty());
}

#ifndef _WIN32
TEST(DefaultLibraryFolders, LiveInTheWinePrefix) {
  ScopedEnv prefix("WINEPREFIX", "/srv/wine");
  const LibraryFolders folders = DefaultLibraryFolders();
  EXPECT_EQ(folders.palettes, "/srv/wine/drive_c/ProgramData/Brandovia/Velloran 5/Palettes");
  EXPECT_EQ(folders.characters, "/srv/wine/drive_c/ProgramData/Brandovia/Velloran 5/Characters");
}

TEST(DefaultLibraryFolders, PrefixDefaultsToDotWineInHome) {
  // With WINEPREFIX given nullptr, the prefix falls back to .wine under HOME.
  ScopedEnv prefix("WINEPREFIX", nullptr);
  ScopedEnv home("HOME", "/home/ann");
  EXPECT_EQ(DefaultLibraryFolders().palettes,
            "/home/ann/.wine/drive_c/ProgramData/Brandovia/Velloran 5/Palettes");
}
#else
TEST(DefaultLibraryFolders, LiveUnderProgramDataOrItsUsualPlace) {
  struct Case {
    const char* programData;
    const char* velloran;
  };
  // Each expected base ends in a backslash, so each folder is the base plus Palettes or
  // Characters; the nullptr case falls back to C:\ProgramData.
  const Case cases[] = {
      {"D:\\Gemeinsame Daten", "D:\\Gemeinsame Daten\\Brandovia\\Velloran 5\\"},
      {"C:\\Données partagées", "C:\\Données partagées\\Brandovia\\Velloran 5\\"},
      {nullptr, "C:\\ProgramData\\Brandovia\\Velloran 5\\"},
  };
  for (const Case& c : cases) {
    ScopedEnv programData("ProgramData", c.programData);
    const LibraryFolders folders = DefaultLibraryFolders();
    EXPECT_EQ(PathToUtf8(folders.palettes), std::string(c.velloran) + "Palettes") << c.velloran;
    EXPECT_EQ(PathToUtf8(folders.characters), std::string(c.velloran) + "Characters") << c.velloran;
  }
}
#endif

}  // namespace
}  // namespace moraveen
