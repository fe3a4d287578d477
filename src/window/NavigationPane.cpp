/*
 * Builds the collapsible pane from a strip of custom-painted buttons in a vertical layout, a
 * translucent shade over the window's pages and an Escape shortcut, which SetOpen keeps in step.
 * The pane watches its window through an event filter, and FollowWindow lays out the pane, the
 * strip and the shade again whenever the window resizes or gains a child. The strip is always as
 * wide as the open pane, while the pane frame itself is only CollapsedWidth wide while closed, so
 * the frame clips the button texts away. Opening raises the shade and then the pane, so the pane
 * lies above the shade.
 */
#include "window/NavigationPane.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace moraveen {

namespace {

// The fixed height of each button; every button is OpenWidth wide whether the pane is open or not.
constexpr int ButtonHeight = 44;

// Dims the pages while the pane is open; a click on it closes the pane.
class PaneShade : public QWidget {
 public:
  PaneShade(QWidget* parent, NavigationPane& pane) : QWidget(parent), pane_(pane) {}

 protected:
  // An alpha of 70 out of 255 leaves the pages visible through the shade, only dimmed.
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 70)); }
  // The shade covers the whole window while the pane is open, so any press outside the pane lands
  // here.
  void mousePressEvent(QMouseEvent*) override { pane_.SetOpen(false); }

 private:
  NavigationPane& pane_;
};

const QColor PaneBackground(0x26, 0x2A, 0x33);
const QColor PaneHover(0x35, 0x3B, 0x47);
const QColor PaneChecked(0x3A, 0x41, 0x50);
const QColor PaneAccent(0xE0, 0x4A, 0x64);
const QColor PaneText(0xE8, 0xEA, 0xEF);

// Icon centred in the collapsed strip, text to the right of it.
class PaneButton : public QPushButton {
 public:
  PaneButton(const QIcon& icon, const QString& text, QWidget* parent) : QPushButton(icon, text, parent) {
    setAttribute(Qt::WA_Hover);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Hover, keyboard focus and a press all share one highlight, and the checked colour takes
    // precedence over it.
    const bool hot = underMouse() || hasFocus() || isDown();
    painter.fillRect(rect(), isChecked() ? PaneChecked : hot ? PaneHover : PaneBackground);
    // A 3-pixel bar along the left edge marks the checked button.
    if (isChecked()) painter.fillRect(QRect(0, 0, 3, height()), PaneAccent);
    const QSize size = iconSize();
    // The icon is centred in the collapsed width rather than in the button, so it stays still when
    // the pane opens; for example, a 24-pixel icon in a 44-pixel button sits at (13, 10).
    const QPoint iconAt((NavigationPane::CollapsedWidth - size.width()) / 2, (height() - size.height()) / 2);
    icon().paint(&painter, QRect(iconAt, size));
    painter.setPen(PaneText);
    // The text starts 8 pixels past the collapsed width, at x = 58, so a closed pane 50 pixels
    // wide clips it out of view.
    painter.drawText(QRect(NavigationPane::CollapsedWidth + 8, 0, width(), height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
  }
};

}  // namespace

// The shade and the Escape shortcut are parented to the window rather than to the pane, so the
// shade can cover the whole window and the shortcut works wherever focus is inside it.
NavigationPane::NavigationPane(QWidget* window)
    : QFrame(window),
      window_(window),
      strip_(new QWidget(this)),
      layout_(new QVBoxLayout(strip_)),
      shade_(new PaneShade(window, *this)),
      escape_(new QShortcut(QKeySequence(Qt::Key_Escape), window)) {
  strip_->setAutoFillBackground(true);
  QPalette colours = strip_->palette();
  colours.setColor(QPalette::Window, PaneBackground);
  strip_->setPalette(colours);
  QFont font = strip_->font();
  font.setPixelSize(14);
  strip_->setFont(font);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  shade_->hide();
  // Escape closes the open pane; while it is closed, Escape belongs to the pages.
  escape_->setEnabled(false);
  connect(escape_, &QShortcut::activated, this, [this] { SetOpen(false); });
  // Resize and child-added events of the window reach eventFilter, which keeps the pane sized to
  // the window and on top of it.
  window_->installEventFilter(this);
  FollowWindow();
}

// The tooltip repeats the text, so a button still has a name while the pane is closed and its text
// is clipped.
QPushButton* NavigationPane::AddButton(const QString& objectName, const QString& text, const QIcon& icon) {
  auto* button = new PaneButton(icon, text, strip_);
  button->setObjectName(objectName);
  button->setToolTip(text);
  button->setIconSize(QSize(24, 24));
  button->setFixedSize(OpenWidth, ButtonHeight);
  button->setCursor(Qt::PointingHandCursor);
  layout_->addWidget(button);
  return button;
}

void NavigationPane::AddStretch() { layout_->addStretch(1); }

// Each click toggles the pane, using the state held in open_.
void NavigationPane::SetMasterButton(QAbstractButton* button) {
  connect(button, &QAbstractButton::clicked, this, [this] { SetOpen(!open_); });
}

void NavigationPane::SetOpen(bool open) {
  // Setting the current state again does nothing and emits no openChanged.
  if (open == open_) return;
  open_ = open;
  FollowWindow();
  shade_->setVisible(open_);
  escape_->setEnabled(open_);
  if (open_) {
    shade_->raise();
    raise();
  }
  emit openChanged(open_);
}

bool NavigationPane::eventFilter(QObject* watched, QEvent* event) {
  // A child added to the window later would stack above the pane, so FollowWindow runs again to
  // raise the pane.
  if (watched == window_ && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
    FollowWindow();
  }
  return QFrame::eventFilter(watched, event);
}

void NavigationPane::FollowWindow() {
  const int height = window_->height();
  setGeometry(0, 0, open_ ? OpenWidth : CollapsedWidth, height);
  strip_->setGeometry(0, 0, OpenWidth, height);
  shade_->setGeometry(0, 0, window_->width(), height);
  // Pages added later must not cover the pane.
  raise();
}

}  // namespace moraveen
