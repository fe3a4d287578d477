#pragma once

// A collapsible navigation pane: a narrow strip of icon buttons at the left edge of its window
// that widens over the pages, with their names, while it is open. A shade over the pages closes
// it again when clicked.

#include <QFrame>

class QAbstractButton;
class QIcon;
class QPushButton;
class QShortcut;
class QVBoxLayout;

namespace moraveen {

class NavigationPane : public QFrame {
  Q_OBJECT

 public:
  static constexpr int CollapsedWidth = 50;
  static constexpr int OpenWidth = 250;

  // Lies over the left edge of `window` and follows its height.
  explicit NavigationPane(QWidget* window);

  // A button with an icon at the strip's centre and its text beyond the strip, so the text shows
  // only while the pane is open. Buttons stack from the
  // top in the order they are added; AddStretch pushes the ones after it to the bottom.
  QPushButton* AddButton(const QString& objectName, const QString& text, const QIcon& icon);
  void AddStretch();
  // The button that opens and closes the pane.
  void SetMasterButton(QAbstractButton* button);

  bool IsOpen() const { return open_; }
  void SetOpen(bool open);

 signals:
  void openChanged(bool open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowWindow();

  QWidget* window_;
  QWidget* strip_;
  QVBoxLayout* layout_;
  QWidget* shade_;
  QShortcut* escape_;
  bool open_ = false;
};

}  // namespace moraveen
