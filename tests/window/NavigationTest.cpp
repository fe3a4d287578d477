// The navigation pane and the pages it switches between.

#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>

#include "WindowFixture.h"
#include "window/NavigationPane.h"

namespace moraveen::test {
namespace {

using NavigationTest = WindowFixture;

// Closed, the pane is a 50-pixel strip over the full window height, and the pages fill the rest
// from x 50; opened, the pane grows to 250 pixels while the pages keep x 50, so it covers them
// instead of pushing them aside.
TEST_F(NavigationTest, PaneIsANarrowStripThatWidensOverThePages) {
  ShowWindow();
  auto* pane = Find<NavigationPane>("MultiView1");
  auto* pages = Find<QStackedWidget>("TabControl1");
  EXPECT_EQ(pane->width(), 50);
  EXPECT_EQ(pane->height(), window->height());
  EXPECT_EQ(pages->x(), 50);
  EXPECT_EQ(pages->width(), window->width() - 50);

  // sbDetails toggles the pane, so the second click below closes it and the strip returns to 50
  // pixels.
  Click("sbDetails");
  EXPECT_TRUE(pane->IsOpen());
  EXPECT_EQ(pane->width(), 250);
  EXPECT_EQ(pages->x(), 50);  // the pages stay where they are, under the pane

  Click("sbDetails");
  EXPECT_FALSE(pane->IsOpen());
  EXPECT_EQ(pane->width(), 50);
}

TEST_F(NavigationTest, ButtonsHaveTheirTextsInTheirPlaces) {
  ShowWindow();
  // Listed in screen order from top to bottom; sbDetails has empty text and shows only its icon,
  // which the loop still requires.
  const std::pair<const char*, const char*> buttons[] = {{"sbDetails", ""},          {"sbMonitor", "Home"},
                                                         {"SbSettings", "Settings"}, {"sbHelp", "Help"},
                                                         {"sbAbout", "About"},       {"sbExit", "Exit"}};
  // Starting below any real y lets the first button pass at y 0, and each later button must sit
  // strictly lower than the one before it.
  int previousY = -1;
  for (const auto& [name, text] : buttons) {
    auto* button = Find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->text(), text) << name;
    EXPECT_FALSE(button->icon().isNull()) << name;
    EXPECT_GT(button->y(), previousY) << name;
    previousY = button->y();
  }
  // Home sits at the top, the settings group and Exit at the bottom.
  EXPECT_LT(Find<QWidget>("sbMonitor")->y(), window->height() / 2);
  EXPECT_GT(Find<QWidget>("SbSettings")->y(), window->height() / 2);
  // geometry().bottom() is y plus height minus one, so in a 600-pixel-high window Exit's last row
  // must be 599: the button touches the window's lower edge.
  EXPECT_EQ(Find<QWidget>("sbExit")->geometry().bottom(), window->height() - 1);
}

TEST_F(NavigationTest, EachPageButtonSelectsItsPageAndClosesThePane) {
  ShowWindow();
  auto* pane = Find<NavigationPane>("MultiView1");
  auto* pages = Find<QStackedWidget>("TabControl1");
  const std::pair<const char*, const char*> routes[] = {{"SbSettings", "TabSettings"},
                                                        {"sbHelp", "tabHelp"},
                                                        {"sbAbout", "tabAbout"},
                                                        {"sbMonitor", "tabImage"}};
  // The pane is reopened before each route because every page button closes it; the last route
  // returns to tabImage, the page the window starts on.
  for (const auto& [button, page] : routes) {
    Click("sbDetails");
    ASSERT_TRUE(pane->IsOpen());
    Click(button);
    EXPECT_EQ(pages->currentWidget()->objectName(), page) << button;
    EXPECT_FALSE(pane->IsOpen()) << button;
    // The clicked button stays checked, marking which page is showing.
    EXPECT_TRUE(Find<QAbstractButton>(button)->isChecked()) << button;
  }
}

TEST_F(NavigationTest, ClickOnTheShadedPagesClosesThePane) {
  ShowWindow();
  auto* pane = Find<NavigationPane>("MultiView1");
  Click("sbDetails");
  ASSERT_TRUE(pane->IsOpen());
  // The point lies right of the open pane's 250 pixels, so the widget found there belongs to the
  // shaded pages rather than the pane.
  QWidget* under = window->childAt(600, 300);
  ASSERT_NE(under, nullptr);
  QTest::mouseClick(under, Qt::LeftButton);
  EXPECT_FALSE(pane->IsOpen());
  // The click only closes the pane; the page shown stays the starting one.
  EXPECT_EQ(Find<QStackedWidget>("TabControl1")->currentWidget()->objectName(), "tabImage");
}

TEST_F(NavigationTest, EscapeClosesTheOpenPane) {
  ShowWindow();
  // Key clicks reach the window only while it is active, so the test waits for activation before
  // pressing Escape.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* pane = Find<NavigationPane>("MultiView1");
  Click("sbDetails");
  ASSERT_TRUE(pane->IsOpen());
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_FALSE(pane->IsOpen());
}

TEST_F(NavigationTest, PagesHaveTheirHeaders) {
  ShowWindow();
  const std::pair<const char*, const char*> headers[] = {
      {"TabSettings", "Settings"}, {"tabHelp", "Help"}, {"tabAbout", "Moraveen"}};
  for (const auto& [page, header] : headers) {
    // Each page's header is the first item of its layout; qobject_cast yields null when that item
    // is not a QLabel, which the next line reports.
    auto* top = qobject_cast<QLabel*>(Find<QWidget>(page)->layout()->itemAt(0)->widget());
    ASSERT_NE(top, nullptr) << page;
    EXPECT_EQ(top->text(), header) << page;
  }
}

TEST_F(NavigationTest, HelpPageExplainsTheFormatsAndTheirHoops) {
  ShowWindow();
  const QString help = Find<QTextBrowser>("webHelp")->toPlainText();
  for (const char* text :
       {"Open", "Cross Stitch Size", "Machine Thread Thickness", "Stitch like Cross/Rectangle",
        "Write Backstitches", "130 × 180 mm", "100 × 100 mm", "120 × 115 mm", "250 × 450 mm"}) {
    // fromUtf8 keeps the multiplication sign of the hoop sizes, which lies outside ASCII.
    EXPECT_TRUE(help.contains(QString::fromUtf8(text))) << text;
  }
}

TEST_F(NavigationTest, AboutPictureIsCentredAndNotScaled) {
  ShowWindow();
  Click("sbAbout");
  auto* picture = Find<QLabel>("imgLogoAbout");
  EXPECT_EQ(picture->size(), QSize(300, 200));
  EXPECT_EQ(picture->pixmap().size(), QSize(300, 200));
  EXPECT_FALSE(picture->hasScaledContents());
  const QWidget* page = Find<QWidget>("tabAbout");
  // A tolerance of one pixel absorbs the half pixel lost when the page or picture width is odd.
  EXPECT_NEAR(picture->geometry().center().x(), page->width() / 2, 1);
}

}  // namespace
}  // namespace moraveen::test
