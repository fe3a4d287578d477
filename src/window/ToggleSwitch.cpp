/*
 * Paints a checkable button as a rounded track with a round knob. The track takes the palette's
 * highlight colour when checked and its mid colour when not, and fades when disabled. The knob
 * sits at the right end when checked and at the left when not, and a dotted outline shows keyboard
 * focus.
 */
#include "window/ToggleSwitch.h"

#include <QPainter>

namespace moraveen {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const { return {44, 24}; }

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
  const qreal radius = track.height() / 2;
  const QColor on = palette().color(QPalette::Highlight);
  const QColor off = palette().color(QPalette::Mid);
  QColor fill = isChecked() ? on : off;
  if (!isEnabled()) fill.setAlpha(90);

  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(track, radius, radius);

  // At the 44 x 24 size hint the knob is 22 px across with 1 px to spare: x is 44 - 22 - 1 = 21
  // when checked and 1 when not.
  const qreal knob = height() - 2.0;
  const qreal x = isChecked() ? width() - knob - 1 : 1;
  painter.setBrush(palette().color(QPalette::Base));
  painter.setPen(QPen(fill.darker(115), 1));
  painter.drawEllipse(QRectF(x, 1, knob, knob));

  if (hasFocus()) {
    painter.setPen(QPen(on, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
  }
}

}  // namespace moraveen
