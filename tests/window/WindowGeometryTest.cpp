// The window comes back with the size and place it had when it closed.

#include <QLabel>
#include <QTest>
#include <fstream>
#include <iterator>
#include <string>

#include "WindowFixture.h"
#include "settings/OptionsFile.h"
#include "window/WindowGeometry.h"

namespace moraveen::test {
namespace {

using WindowGeometryTest = WindowFixture;

TEST_F(WindowGeometryTest, SizeAndPlaceLastToTheNextRun) {
  TFMain& first = ShowWindow();
  first.resize(900, 500);
  first.move(40, 30);
  const QRect closedAt = first.geometry();
  first.close();
  // Destroying the window lets the next ShowWindow read back what closing wrote to Options.json.
  window.reset();
  EXPECT_TRUE(TOptionsFile(OptionsFile()).Text("windowGeometry"));

  TFMain& second = ShowWindow();
  EXPECT_EQ(second.geometry(), closedAt);
}

TEST_F(WindowGeometryTest, UnusableGeometryGivesTheDefaultSize) {
  std::filesystem::create_directories(OptionsFile().parent_path());
  TOptionsFile options(OptionsFile());
  // Text that does not parse as a geometry falls back to the window's default client size.
  options.SetText("windowGeometry", "not a geometry");
  options.Save();
  const TFMain& shown = ShowWindow();
  EXPECT_EQ(shown.size(), QSize(TFMain::ClientWidth, TFMain::ClientHeight));
}

TEST(KeptOnScreenTest, TheWindowIsNoLargerThanTheFreeAreaAndLiesOnIt) {
  struct Case {
    const char* name;
    QRect window;
    QRect available;
    QRect expected;
  };
  // Off the right edge: 1500 + 1152 passes 1920, so x becomes 1920 - 1152 = 768. Scaled by 2: 1152
  // x 605 shrinks to 960 x 520. On the second screen, y of -40 rises to its top at 0, while x of
  // 2000 already lies inside 1920 to 3200.
  const Case cases[] = {
      {"fits: stays", {100, 50, 1152, 605}, {0, 0, 1920, 1040}, {100, 50, 1152, 605}},
      {"a screen scaled by 2", {0, 0, 1152, 605}, {0, 0, 960, 520}, {0, 0, 960, 520}},
      {"off the right edge", {1500, 50, 1152, 605}, {0, 0, 1920, 1040}, {768, 50, 1152, 605}},
      {"above a second screen's top", {2000, -40, 800, 600}, {1920, 0, 1280, 1024}, {2000, 0, 800, 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptOnScreen(c.window, c.available), c.expected) << c.name;
}

// Storing the geometry copies every value the options hold: a hostile file must not reach it.
TEST_F(WindowGeometryTest, AnUnreadableOptionsFileIsNamedAtStartAndKeptAsideAtClose) {
  std::filesystem::create_directories(OptionsFile().parent_path());
  // The 87000 nested brackets make a document too deep to read as JSON.
  const std::string deep = std::string(87000, '[') + std::string(87000, ']');
  std::ofstream(OptionsFile(), std::ios::binary) << deep;

  TFMain& shown = ShowWindow();
  const auto* note = shown.findChild<QLabel*>(QStringLiteral("convertStatusText"));
  ASSERT_NE(note, nullptr);
  // The note is waited for rather than checked at once, since it may appear only after events are
  // processed.
  QTRY_VERIFY(note->isVisible());
  EXPECT_TRUE(note->text().contains(QStringLiteral("Options.json could not be read")))
      << note->text().toStdString();
  shown.close();
  window.reset();

  // Closing keeps the unreadable file byte for byte beside it as Options.json.bad and writes a
  // fresh, readable Options.json holding the geometry.
  std::ifstream kept(OptionsFile().string() + ".bad", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), deep);
  EXPECT_TRUE(TOptionsFile(OptionsFile()).Problem().empty());
  EXPECT_TRUE(TOptionsFile(OptionsFile()).Text("windowGeometry"));
}

}  // namespace
}  // namespace moraveen::test
