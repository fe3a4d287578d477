// Where the command line finds things when the user names nothing but the design: the stored
// settings in the settings folder, the Velloran library in its shared folder, outputs beside the
// design; and file names in any language on the way.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CliFixture.h"
#include "common/FileBytes.h"

namespace moraveen::test {
namespace {

// Where RunCli's environment makes the program look for Velloran's library: %ProgramData% on
// Windows, the Wine prefix's drive_c elsewhere.
fs::path VelloranFolder(const TempFolder& scratch) {
#ifdef _WIN32
  return scratch / "programdata" / "Brandovia" / "Velloran 5";
#else
  return scratch / "wine" / "drive_c" / "ProgramData" / "Brandovia" / "Velloran 5";
#endif
}

// create_directories builds the whole parent chain first, because fs::copy of a folder creates
// only the last folder of its target. Only Palettes and Characters are copied from kLibrary.
void InstallLibrary(const fs::path& velloran) {
  fs::create_directories(velloran);
  fs::copy(kLibrary / "Palettes", velloran / "Palettes");
  fs::copy(kLibrary / "Characters", velloran / "Characters");
}

TEST_F(CliTest, TheLibraryComesFromVelloransSharedFolder) {
  // Without WithLibrary the shared folder is the only place the library can come from. Status 1
  // before installing shows that the later success is due to the installed copy.
  const CliResult without = RunCli(scratch, {"info", design.string()});
  EXPECT_EQ(without.status, 1) << "no library installed yet";

  InstallLibrary(VelloranFolder(scratch));
  const CliResult result = RunCli(scratch, {"info", design.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto info = nlohmann::ordered_json::parse(result.out);
  EXPECT_EQ(info["palette"], "Moraveen Basic v1");
  // The symbol of the second colour can only come from the Characters folder that InstallLibrary
  // copied.
  EXPECT_EQ(info["colors"][1]["symbol"], "\u2665") << "the symbol comes from the installed symbol set";
}

TEST_F(CliTest, StoredSettingsComeFromTheSettingsFolder) {
  const fs::path output = scratch / "tiny.pcs";
  const CliResult defaults =
      RunCli(scratch, WithLibrary({"convert", design.string(), "-o", output.string()}));
  ASSERT_EQ(defaults.status, 0) << defaults.err;
  // With no stored settings the defaults give 60 stitches in 2 colours over 9.6 x 3.0 mm. This is
  // the baseline that the stored file must change.
  EXPECT_NE(defaults.out.find(": 60 stitches, 2 colours, 9.6 x 3.0 mm"), std::string::npos) << defaults.out;

  fs::create_directories(scratch / "config" / "Moraveen");
  // The keys are spelled exactly as the program reads them. The file is written under the config
  // folder that RunCli's environment points to.
  scratch.Write(
      "config/Moraveen/Config.cfg",
      R"({"threadThik":0.3,"widthofCrosses":2,"heightofCrosses":2,"writeBackStitches":true,"stitchLikeCross":true})");
  const CliResult stored = RunCli(scratch, WithLibrary({"convert", design.string(), "-o", output.string()}));
  ASSERT_EQ(stored.status, 0) << stored.err;
  // With 2 mm crosses stitched like crosses plus the back stitch, 3 crosses of 4 stitches and a
  // back stitch of 2 give 14 stitches. The back stitch adds a third colour stop, and the size
  // becomes 6.0 x 4.0 mm, as in the report tests.
  EXPECT_NE(stored.out.find(": 14 stitches, 3 colours, 6.0 x 4.0 mm"), std::string::npos) << stored.out;
}

// Names in several scripts, for the folder, the design and the library.
TEST_F(CliTest, FileNamesInAnyLanguageAreReadAndWritten) {
  // PathFromUtf8 turns the UTF-8 text into a native path, so the names keep their characters where
  // paths are wide strings, as on Windows.
  const fs::path folder = scratch.path() / PathFromUtf8("Stickmuster für Zoë · 刺繍");
  const fs::path rose = folder / PathFromUtf8("Rosé ♥.xkv");
  const fs::path library = scratch.path() / PathFromUtf8("Bibliothèque Ελληνικά");
  fs::create_directories(folder);
  fs::copy_file(design, rose);
  fs::create_directories(library);
  fs::copy(kLibrary / "Palettes", library / "Palettes");
  fs::copy(kLibrary / "Characters", library / "Characters");

  const std::string roseName = PathToUtf8(rose);
  // The library is named through --palettes and --symbols instead of WithLibrary, so that its
  // non-ASCII folder name is read by the program too.
  const CliResult result =
      RunCli(scratch, {"convert", roseName, "-f", "pes", "--palettes", PathToUtf8(library / "Palettes"),
                       "--symbols", PathToUtf8(library / "Characters")});
  ASSERT_EQ(result.status, 0) << result.err;
  const fs::path written = folder / PathFromUtf8("Rosé ♥.pes");
  // With no -o the output goes beside the design with the extension swapped. The printed line must
  // give both names back byte for byte in UTF-8.
  EXPECT_EQ(result.out, roseName + " -> " + PathToUtf8(written) +
                            ": 60 stitches, 2 colours, 9.6 x 3.0 mm, fits the 130 x 180 mm hoop\n");
  // A PES file starts with these 8 bytes, so a match shows that a real PES file was written at the
  // non-ASCII path.
  EXPECT_EQ(ReadWhole(written).substr(0, 8), "#PES0001");

  const fs::path out = scratch.path() / PathFromUtf8("Ausgabe Ü");
  fs::create_directories(out);
  const CliResult batch =
      RunCli(scratch, WithLibrary({"convert", roseName, "-f", "dst", "-d", PathToUtf8(out)}));
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_TRUE(fs::exists(out / PathFromUtf8("Rosé ♥.dst")));

  const CliResult missing =
      RunCli(scratch, WithLibrary({"info", PathToUtf8(folder / PathFromUtf8("Żółw.xkv"))}));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Żółw.xkv"), std::string::npos) << "the name comes back as it was given";
}

#ifdef _WIN32
// The Windows shells leave wildcards to the program.
TEST_F(CliTest, WildcardsInDesignNamesAreExpanded) {
  const fs::path folder = scratch / "designs";
  fs::create_directories(folder / "sub.xkv");  // a folder is not a design
  for (const char* name : {"b.xkv", "a.xkv", "Zoë.xkv"}) fs::copy_file(design, folder / PathFromUtf8(name));
  scratch.Write("designs/notes.txt", "not a design");

  const CliResult result =
      RunCli(scratch, WithLibrary({"convert", PathToUtf8(folder / "*.xkv"), "-f", "pcs"}));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find(PathToUtf8(folder / "a.xkv") + " -> "), 0u) << "in name order: " << result.out;
  for (const char* written : {"a.pcs", "b.pcs", "Zoë.pcs"})
    EXPECT_TRUE(fs::exists(folder / PathFromUtf8(written))) << written;
  EXPECT_FALSE(fs::exists(folder / "notes.pcs"));

  const CliResult none =
      RunCli(scratch, WithLibrary({"convert", PathToUtf8(folder / "*.xkvp"), "-f", "pcs"}));
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("*.xkvp"), std::string::npos) << "a pattern that matches nothing stays as given";
}
#endif

}  // namespace
}  // namespace moraveen::test
