/*
 * Checks how ConversionOptionsStore splits one ConversionOptions value between two backing stores:
 * target settings live in the TSettingsStore, while sewing and hoop options are written to
 * Options.json as each Edit happens. Value combines both, so a second store over a reread options
 * file must see every earlier edit.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "hoops/ConversionOptionsStore.h"
#include "stitches/SewingOptionsFile.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

namespace fs = std::filesystem;

// Members are built in declaration order, so folder exists before settings and file take its path.
struct Stores {
  test::TempFolder folder;
  TSettingsStore settings{folder.path()};
  TOptionsFile file{OptionsFileName(folder.path())};
};

TEST(ConversionOptionsStore, EachPartGoesToItsOwnFileAndTheValueSeesEveryEdit) {
  Stores stores;
  ASSERT_NO_THROW(stores.settings.Start());
  ConversionOptionsStore store(stores.settings, stores.file);
  const fs::path optionsJson = OptionsFileName(stores.folder.path());

  // The five settings live in the settings store, written at shutdown: Options.json is not touched.
  store.Edit([](ConversionOptions& options) { options.settings.SetWidthOfCrosses(2.5f); });
  EXPECT_FLOAT_EQ(stores.settings.TargetSettings()->WidthOfCrosses(), 2.5f);
  EXPECT_FALSE(fs::exists(optionsJson));

  // Sewing and hoop options are written at once, and read back by a new store.
  store.Edit([](ConversionOptions& options) {
    options.sewing.style = StitchStyle::Cross;
    options.hoop.hoop = Hoop{100, 100};
    options.hoop.rotate = true;
  });
  ASSERT_TRUE(fs::exists(optionsJson));
  TOptionsFile reread(optionsJson);
  // A fresh store over the reread file proves hoop and sewing came from disk, while the width
  // still comes from the shared settings store.
  const ConversionOptions again = ConversionOptionsStore(stores.settings, reread).Value();
  EXPECT_EQ(again.sewing.style, StitchStyle::Cross);
  EXPECT_EQ(again.hoop.hoop, (Hoop{100, 100}));
  EXPECT_TRUE(again.hoop.rotate);
  EXPECT_FLOAT_EQ(again.settings.WidthOfCrosses(), 2.5f);
  EXPECT_EQ(LoadSewingOptions(reread), again.sewing);
}

TEST(ConversionOptionsStore, WithoutSettingsTheValueHasTheDefaultsAndAnEditKeepsNoSettings) {
  Stores stores;  // the settings store never started
  ConversionOptionsStore store(stores.settings, stores.file);
  EXPECT_FLOAT_EQ(store.Value().settings.WidthOfCrosses(), DefaultTargetSettings().WidthOfCrosses());
  store.Edit([](ConversionOptions& options) { options.settings.SetWidthOfCrosses(9.0f); });
  // Start was never called, so TargetSettings stays null and the edit to the width has nowhere to
  // go.
  EXPECT_EQ(stores.settings.TargetSettings(), nullptr);
  EXPECT_FLOAT_EQ(store.Value().settings.WidthOfCrosses(), DefaultTargetSettings().WidthOfCrosses());
}

}  // namespace
}  // namespace moraveen
