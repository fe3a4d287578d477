#include "window/FitImage.h"

#include <QPainter>

namespace moraveen {

FitImage::FitImage(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(1, 1);
}

void FitImage::SetImage(const QImage& image) {
  image_ = image;
  update();
}

QRect FitImage::PictureRect() const {
  if (image_.isNull()) return {};
  // A little room, so that the picture's edge does not run into the bars around it.
  const QRect area = rect().adjusted(Margin, Margin, -Margin, -Margin);
  const QSize fitted = image_.size().scaled(area.size(), Qt::KeepAspectRatio);
  return QRect(
      area.topLeft() + QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2),
      fitted);
}

void FitImage::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(PictureRect(), image_);
}

}  // namespace moraveen
