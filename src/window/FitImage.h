#pragma once

// Shows a picture scaled to fit, proportions kept and centred, with every pixel drawn as a sharp
// block: a preview of one pixel per half cell must not blur.

#include <QImage>
#include <QWidget>

namespace moraveen {

class FitImage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int Margin = 12;

  explicit FitImage(QWidget* parent = nullptr);

  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }
  bool HasPicture() const { return !image_.isNull(); }
  // Where the picture lands in the widget.
  QRect PictureRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

}  // namespace moraveen
