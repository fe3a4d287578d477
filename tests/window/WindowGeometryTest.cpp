// The window comes back with the size and place it had when it closed.

#include "WindowFixture.h"
#include "settings/OptionsFile.h"

namespace moraveen::test {
namespace {

using WindowGeometryTest = WindowFixture;

TEST_F(WindowGeometryTest, SizeAndPlaceLastToTheNextRun) {
  TFMain& first = ShowWindow();
  first.resize(900, 500);
  first.move(40, 30);
  const QRect closedAt = first.geometry();
  first.close();
  window.reset();
  EXPECT_TRUE(TOptionsFile(OptionsFile()).Text("windowGeometry"));

  TFMain& second = ShowWindow();
  EXPECT_EQ(second.geometry(), closedAt);
}

TEST_F(WindowGeometryTest, UnusableGeometryGivesTheDefaultSize) {
  std::filesystem::create_directories(OptionsFile().parent_path());
  TOptionsFile options(OptionsFile());
  options.SetText("windowGeometry", "not a geometry");
  options.Save();
  const TFMain& shown = ShowWindow();
  EXPECT_EQ(shown.size(), QSize(TFMain::ClientWidth, TFMain::ClientHeight));
}

}  // namespace
}  // namespace moraveen::test
