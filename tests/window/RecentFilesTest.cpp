// The Recent menu and the open dialog's folder: what was opened last, kept from one run to the next.

#include <QAction>
#include <QMenu>

#include "WindowFixture.h"
#include "settings/OptionsFile.h"
#include "window/RecentFiles.h"

namespace moraveen::test {
namespace {

using RecentFilesTest = WindowFixture;

// The menu as the user sees it when it drops down: the full path of each entry's design.
std::vector<std::string> MenuFiles(QMenu& menu) {
  // Emitting aboutToShow makes the menu rebuild as it would before dropping down; disabled entries
  // such as the placeholder are skipped, and each tooltip holds a design's full path.
  emit menu.aboutToShow();
  std::vector<std::string> files;
  for (QAction* action : menu.actions()) {
    if (action->isEnabled()) files.push_back(action->toolTip().toStdString());
  }
  return files;
}

TEST_F(RecentFilesTest, MenuListsOpenedDesignsNewestFirstAndOpensTheChosenOne) {
  TFMain& window = ShowWindow();
  auto* menu = Find<QMenu>("recentMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(MenuFiles(*menu).empty());
  // With nothing opened, the only entry is the disabled placeholder, which MenuFiles leaves out.
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("No recent designs"));

  const std::string first = WriteDesign("first.xkv");
  const std::string second = WriteDesign("second.xkv");
  OpenDesign(first);
  OpenDesign(second);
  OpenDesign((Root() / "designs" / "missing.xkv").string());  // fails: not remembered
  // The failed open raises the single message and adds nothing to the list.
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(MenuFiles(*menu), (std::vector<std::string>{second, first}));

  // Entry 1 is the older design; opening it moves it to the front.
  menu->actions().at(1)->trigger();
  EXPECT_EQ(window.Session().OpenedFileName(), first);
  EXPECT_EQ(MenuFiles(*menu), (std::vector<std::string>{first, second}));
}

TEST_F(RecentFilesTest, ListAndOpenFolderLastToTheNextRunInTheOptionsFile) {
  ShowWindow();
  const std::string design = WriteDesign("sub/rose.xkv");
  OpenDesign(design);
  window->close();
  window.reset();

  // The options file is read back after the window is destroyed, so it shows what shutdown wrote
  // to disk.
  const TOptionsFile options(OptionsFile());
  EXPECT_EQ(options.TextList("recentFiles"), std::vector<std::string>{design});
  EXPECT_EQ(options.Text("lastOpenFolder"), (Root() / "designs" / "sub").string());
  // The recent list lives only in the options file and leaves the settings file untouched.
  EXPECT_EQ(ReadFile(ConfigFile()).find("recent"), std::string::npos);

  ShowWindow();
  EXPECT_EQ(MenuFiles(*Find<QMenu>("recentMenu")), std::vector<std::string>{design});
  // A nullopt answer cancels the dialog; only the folder it was asked to start in matters, taken
  // from the last of the two requests recorded.
  dialogs->openAnswers.push_back(std::nullopt);
  Click("btnOpen");
  ASSERT_EQ(dialogs->openRequests.size(), 2u);
  EXPECT_EQ(dialogs->openRequests.back().initialFolder, (Root() / "designs" / "sub").string());
}

TEST(RecentFilesList, KeepsTheLastTenOnceEachNewestFirst) {
  TOptionsFile options("unsaved.json");
  // Twelve designs, a to l, leave only the newest ten, l down to c, so a and b drop out; reopening
  // e then moves it to the front instead of listing it twice.
  for (char name = 'a'; name <= 'l'; ++name)
    RememberOpenedDesign(options, std::string("/d/") + name + ".xkv");
  RememberOpenedDesign(options, "/d/e.xkv");
  EXPECT_EQ(RecentFiles(options),
            (std::vector<std::string>{"/d/e.xkv", "/d/l.xkv", "/d/k.xkv", "/d/j.xkv", "/d/i.xkv", "/d/h.xkv",
                                      "/d/g.xkv", "/d/f.xkv", "/d/d.xkv", "/d/c.xkv"}));
  EXPECT_EQ(LastOpenFolder(options), "/d");
}

}  // namespace
}  // namespace moraveen::test
