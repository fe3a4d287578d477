/*
 * Checks that hoop choices go through the options file: what a fresh file yields, what storing and
 * saving writes, what a fresh file reads back from disk, and that an unusable stored hoop reads as
 * no hoop.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "hoops/HoopOptionsFile.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

TEST(HoopOptionsFile, ChoicesSurviveTheOptionsFile) {
  test::TempFolder folder;
  const auto file = folder.path() / "Options.json";
  {
    // Before anything is stored, the hoop reads as absent and marks read as on.
    TOptionsFile options(file);
    EXPECT_EQ(LoadHoopOptions(options).hoop, std::nullopt);  // nothing stored: the format's own
    EXPECT_TRUE(LoadHoopOptions(options).marks);
    StoreHoopOptions(options, {Hoop{200, 300}, true, false, false});
    options.Save();
  }
  // A new TOptionsFile on the same path has to read the saved file from disk, so these checks see
  // only what Save wrote.
  const HoopOptions loaded = LoadHoopOptions(TOptionsFile(file));
  EXPECT_EQ(loaded.hoop, (Hoop{200, 300}));
  EXPECT_TRUE(loaded.rotate);
  EXPECT_FALSE(loaded.marks);

  TOptionsFile options(file);
  // Storing no hoop clears a hoop that was stored earlier, and the same object reads that back
  // before any save.
  StoreHoopOptions(options, {std::nullopt, false, false, true});
  EXPECT_EQ(LoadHoopOptions(options).hoop, std::nullopt);
}

TEST(HoopOptionsFile, AnImpossibleStoredHoopMeansTheFormatsOwn) {
  test::TempFolder folder;
  for (const std::string text :
       {R"({"hoopWidthMm":0,"hoopHeightMm":100})", R"({"hoopWidthMm":-1,"hoopHeightMm":100})",
        R"({"hoopWidthMm":1e9,"hoopHeightMm":100})", R"({"hoopWidthMm":"200","hoopHeightMm":100})",
        R"({"hoopWidthMm":200})"}) {
    // The temporary stream truncates the file, writes this case's text and closes, all before the
    // load on the next line.
    std::ofstream(folder.path() / "Options.json", std::ios::trunc) << text;
    // The cases are a zero width, a negative width, a huge width, a width given as a string, and a
    // missing height, and each one reads as no hoop.
    EXPECT_EQ(LoadHoopOptions(TOptionsFile(folder.path() / "Options.json")).hoop, std::nullopt) << text;
  }
}

}  // namespace
}  // namespace moraveen
