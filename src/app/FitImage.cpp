/*
 * Shows one image scaled to fit, keeping its proportions and centred. For example, a 100x50 image
 * in a 300x300 widget is drawn at 0,75 as 300x150.
 */
#include "app/FitImage.h"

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
  const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
  return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void FitImage::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  // Without smoothing, enlarged pixels keep hard edges.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(PictureRect(), image_);
}

}  // namespace moraveen
