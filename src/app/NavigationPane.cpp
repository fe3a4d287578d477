/*
 * A collapsible pane lying over the left edge of a window. Its buttons sit in a strip that is
 * always OpenWidth wide, inside a frame that is CollapsedWidth wide when closed, so closing clips
 * the strip to its left part. A shade over the whole window dims the pages while the pane is open,
 * and a click on it closes the pane. An event filter on the window keeps the pane, strip and shade
 * sized to it and the pane on top. Escape or the master button closes the pane, and the master
 * button also opens it.
 */
#include "app/NavigationPane.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace moraveen {

namespace {

constexpr int ButtonHeight = 44;

// Dims the pages while the pane is open; a click on it closes the pane.
class PaneShade : public QWidget {
 public:
  PaneShade(QWidget* parent, NavigationPane& pane) : QWidget(parent), pane_(pane) {}

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 70)); }
  void mousePressEvent(QMouseEvent*) override { pane_.SetOpen(false); }

 private:
  NavigationPane& pane_;
};

const char* PaneStyle = R"(
  #paneStrip { background: #262a33; }
  QPushButton {
    color: #e8eaef; background: transparent; border: none; border-left: 3px solid transparent;
    text-align: left; padding-left: 10px; font-size: 14px;
  }
  QPushButton:hover { background: #353b47; }
  QPushButton:pressed { background: #414857; }
  QPushButton:checked { background: #3a4150; border-left: 3px solid #e04a64; }
  QPushButton:focus { background: #353b47; }
)";

}  // namespace

NavigationPane::NavigationPane(QWidget* window)
    : QFrame(window), window_(window), strip_(new QWidget(this)), layout_(new QVBoxLayout(strip_)),
      shade_(new PaneShade(window, *this)) {
  strip_->setObjectName(QStringLiteral("paneStrip"));
  strip_->setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QString::fromLatin1(PaneStyle));
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  shade_->hide();
  window_->installEventFilter(this);
  FollowWindow();
}

QPushButton* NavigationPane::AddButton(const QString& objectName, const QString& text, const QIcon& icon) {
  auto* button = new QPushButton(icon, text, strip_);
  button->setObjectName(objectName);
  button->setToolTip(text);
  button->setIconSize(QSize(24, 24));
  // Each button is OpenWidth wide even while the pane is collapsed; the frame's narrower geometry
  // hides the rest.
  button->setFixedSize(OpenWidth, ButtonHeight);
  button->setCursor(Qt::PointingHandCursor);
  layout_->addWidget(button);
  return button;
}

void NavigationPane::AddStretch() { layout_->addStretch(1); }

void NavigationPane::SetMasterButton(QAbstractButton* button) {
  connect(button, &QAbstractButton::clicked, this, [this] { SetOpen(!open_); });
}

void NavigationPane::SetOpen(bool open) {
  // Setting the state it already has does nothing and emits no signal.
  if (open == open_) return;
  open_ = open;
  FollowWindow();
  shade_->setVisible(open_);
  if (open_) {
    // The shade is raised first and the pane after it, so the pane stays above the shade; focus
    // lets Escape reach keyPressEvent.
    shade_->raise();
    raise();
    setFocus();
  }
  emit openChanged(open_);
}

bool NavigationPane::eventFilter(QObject* watched, QEvent* event) {
  // ChildAdded catches a page created after the pane, which would otherwise stack above it.
  if (watched == window_ && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
    FollowWindow();
  }
  return QFrame::eventFilter(watched, event);
}

void NavigationPane::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && open_) {
    SetOpen(false);
    return;
  }
  QFrame::keyPressEvent(event);
}

void NavigationPane::FollowWindow() {
  const int height = window_->height();
  setGeometry(0, 0, open_ ? OpenWidth : CollapsedWidth, height);
  strip_->setGeometry(0, 0, OpenWidth, height);
  // The shade always tracks the window's size, even while hidden, so it is ready whenever the pane
  // opens.
  shade_->setGeometry(0, 0, window_->width(), height);
  // Pages added later must not cover the pane.
  raise();
}

}  // namespace moraveen
