// The window's keyboard shortcuts, and the tooltips that name them.

#include <QAbstractButton>
#include <QStackedWidget>
#include <QTest>

#include "WindowFixture.h"

namespace moraveen::test {
namespace {

class ShortcutsTest : public WindowFixture {
 protected:
  // Shortcuts reach the window only while it is active, so this activates it and waits before any
  // key is sent. A failed wait is recorded as a test failure, but the window is still returned.
  TFMain& ShowActiveWindow() {
    TFMain& shown = ShowWindow();
    shown.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
    return shown;
  }

  // Reports the stacked widget's top page by object name, so tests compare names rather than
  // widget pointers.
  QString CurrentPage() const { return Find<QStackedWidget>("TabControl1")->currentWidget()->objectName(); }
};

TEST_F(ShortcutsTest, TooltipsNameTheKeys) {
  ShowWindow();
  const std::pair<const char*, QKeySequence> buttons[] = {
      {"btnOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"btnConvert", QKeySequence(Qt::CTRL | Qt::Key_E)},
      {"SbSettings", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
      {"sbHelp", QKeySequence(Qt::Key_F1)},
      {"sbExit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
  };
  for (const auto& [name, keys] : buttons) {
    const QString tip = Find<QAbstractButton>(name)->toolTip();
    // NativeText renders keys as the platform shows them, so on Linux the Open button's tip must
    // end in "(Ctrl+O)". On failure the button name and its whole tip are printed.
    EXPECT_TRUE(tip.endsWith(QStringLiteral("(%1)").arg(keys.toString(QKeySequence::NativeText))))
        << name << ": " << tip.toStdString();
  }
}

TEST_F(ShortcutsTest, PagesOpenAndQuitFromTheKeyboard) {
  TFMain& window = ShowActiveWindow();
  QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Comma));
  EXPECT_EQ(CurrentPage(), QStringLiteral("TabSettings"));
  QTest::keySequence(&window, QKeySequence(Qt::Key_F1));
  EXPECT_EQ(CurrentPage(), QStringLiteral("tabHelp"));
  QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Q));
  EXPECT_FALSE(window.isVisible());
}

TEST_F(ShortcutsTest, OpenAndConvertFromTheKeyboard) {
  TFMain& window = ShowActiveWindow();
  // The answer is queued before the key is pressed, so the open dialog the shortcut raises returns
  // this path.
  dialogs->openAnswers.push_back(WriteDesign("rose.xkv"));
  QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_O));
  ASSERT_NE(window.Session().CurrentDesign(), nullptr);

  const std::string target = (Root() / "rose.pes").string();
  dialogs->saveAnswers.push_back(target);
  QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_E));
  // Exactly one save dialog is asked for, and the file it answered must exist afterwards.
  EXPECT_EQ(dialogs->saveRequests.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace moraveen::test
