#pragma once

// The picture of the Stitches view: a pattern drawn as the machine sews it, at any zoom. The
// picture is drawn again for each zoom and position, so threads stay crisp however far one zooms
// in; while that drawing waits, the last one is shown moved and scaled. A large pattern is drawn off
// the window's thread, and a newer view stops a drawing under way. A marker shows where the needle is.

#include <QImage>
#include <QPointF>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "pictures/StitchOut.h"

namespace moraveen {

class StitchCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit StitchCanvas(QWidget* parent = nullptr);
  ~StitchCanvas() override;

  // A new pattern: drawn to fit the canvas. Null clears the canvas.
  void SetPattern(std::shared_ptr<const EmbPattern> pattern, TAlphaColor fabric, double threadWidthMm);
  // Draws the first `points` points of the pattern, the needle at `needle` (none: not shown).
  void ShowUpTo(std::int32_t points, std::optional<std::int32_t> needle);
  void SetJumpsShown(bool shown);
  // What a tooltip says of the point under the pointer.
  void SetDescription(std::function<QString(std::int32_t point)> describe) {
    describe_ = std::move(describe);
  }

  void ZoomIn();
  void ZoomOut();
  // Zooms by `factor` keeping the pattern's point under `at` (canvas pixels) where it is.
  void ZoomAt(double factor, QPointF at);
  void FitToWindow();
  // Pixels per millimetre on the screen.
  double Scale() const { return scale_; }
  // Where a point of the pattern is on the canvas.
  QPointF CanvasPixelOf(std::int32_t point) const;
  // The needle marker's centre on the canvas, when it is shown.
  std::optional<QPointF> NeedleAt() const;
  // The drawn point nearest to `at` within a few pixels.
  std::optional<std::int32_t> PointAt(QPointF at) const;
  // Whether a picture is being drawn off the window's thread.
  bool Drawing() const { return drawing_; }
  // The picture as last drawn (device pixels), for tests and screenshots.
  const QImage& Picture() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // How the canvas shows the pattern: pixels per millimetre and the pattern's point (0.1 mm) at the
  // canvas's top left corner.
  struct View {
    double scale = 4;
    QPointF origin;
    bool operator==(const View&) const = default;
  };
  struct PictureJob;
  void SetView(View view);
  void Draw();
  void Drew(const std::shared_ptr<PictureJob>& drawing);
  QPointF ToCanvas(QPointF units, const View& view) const;

  std::shared_ptr<const EmbPattern> pattern_;
  TAlphaColor fabric_ = 0;
  double threadWidthMm_ = 0;
  bool jumps_ = false;
  std::int32_t points_ = 0;
  std::optional<std::int32_t> needle_;
  std::function<QString(std::int32_t)> describe_;

  double scale_ = 4;
  QPointF origin_;
  bool fitted_ = true;  // follows the canvas's size until the user zooms or pans
  std::unique_ptr<StitchOut> stitchOut_;
  std::shared_ptr<const EmbPattern> drawnPattern_;  // what stitchOut_ draws: kept while it does
  View drawn_;                                      // the view stitchOut_ was drawn for
  QThreadPool painter_;
  std::shared_ptr<std::atomic<bool>> stopDrawing_;
  std::uint64_t drawings_ = 0;  // the latest drawing asked for; older ones are dropped
  bool drawing_ = false;
  QTimer* redraw_ = nullptr;
  std::optional<QPointF> dragFrom_;
};

}  // namespace moraveen
