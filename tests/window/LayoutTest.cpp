// The window at its smallest: on both views of the design page and on the settings page every
// control keeps the room it needs, inside the window and clear of the others.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QSlider>

#include "WindowFixture.h"
#include "window/NavigationPane.h"

namespace moraveen::test {
namespace {

using LayoutTest = WindowFixture;

template <typename Ancestor>
bool Within(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (qobject_cast<const Ancestor*>(widget)) return true;
  }
  return false;
}

TEST_F(LayoutTest, EveryControlStaysUsableAtTheMinimumSize) {
  ShowWindow();
  OpenDesign(WriteDesign("two.xkv"));
  EXPECT_EQ(window->minimumSize(), QSize(TFMain::MinimumWidth, TFMain::MinimumHeight));
  window->resize(200, 100);
  EXPECT_EQ(window->size(), window->minimumSize());
  for (const char* view : {"btnChart", "btnStitches", "SbSettings"}) {
    Click(view);
    WaitForSewing();
    QApplication::processEvents();
    std::vector<const QWidget*> controls;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
      const bool control = qobject_cast<const QAbstractButton*>(widget) ||
                           qobject_cast<const QAbstractSlider*>(widget) ||
                           qobject_cast<const QComboBox*>(widget);
      if (control && widget->isVisible() && !Within<NavigationPane>(widget)) controls.push_back(widget);
    }
    ASSERT_GE(controls.size(), 7u) << view;
    const auto area = [this](const QWidget* widget) {
      return QRect(widget->mapTo(window.get(), QPoint()), widget->size());
    };
    // The settings page scrolls: its controls need room, not a place inside the window.
    for (const QWidget* control : controls) {
      const std::string name = view + std::string(": ") + control->objectName().toStdString() + " " +
                               control->accessibleName().toStdString();
      if (!Within<QScrollArea>(control)) {
        EXPECT_TRUE(window->rect().contains(area(control))) << name;
      }
      EXPECT_GE(control->width(), control->minimumSizeHint().width()) << name;
      if (qobject_cast<const QSlider*>(control)) {
        EXPECT_GE(control->width(), 100) << name;
      }
      for (const QWidget* other : controls) {
        if (other != control && !control->isAncestorOf(other) && !other->isAncestorOf(control)) {
          EXPECT_FALSE(area(control).intersects(area(other)))
              << name << " and " << other->objectName().toStdString();
        }
      }
    }
  }
}

}  // namespace
}  // namespace moraveen::test
