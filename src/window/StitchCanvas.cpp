/*
 * Draws an embroidery pattern on a widget, redrawing one StitchOut picture for each zoom and pan
 * while the last picture fills in moved and scaled. SetView and resizes only start a short timer,
 * so a burst of steps ends in one Draw. Draw renders small patterns at once and hands large ones
 * to a one-thread pool in chunks, checking a shared stop flag between chunks. Each drawing carries
 * a number from drawings_, and Drew keeps a result only if no newer drawing or pattern was asked
 * for since.
 */
#include "window/StitchCanvas.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace moraveen {
namespace {

// Pixels per millimetre: from a whole large design on a small window to a few threads on the screen.
constexpr double kMinScale = 0.02;
constexpr double kMaxScale = 400;
// Fitting never enlarges a small design past this.
constexpr double kMaxFitScale = 16;
// Pixels kept free on each side of the design when fitting.
constexpr int kFitMargin = 16;
// One zoom step. Zooming in then out with the buttons returns to the same scale, since 1.25 × (1 /
// 1.25) = 1.
constexpr double kZoomStep = 1.25;
// A point is under the pointer within this many pixels.
constexpr double kReach = 6;
// Wheel and drag steps come faster than a large pattern is drawn: they are drawn together.
constexpr int kRedrawDelayMs = 40;
// About a tenth of a second of drawing: more is drawn off the window's thread, in chunks between
// which a newer view can stop it.
constexpr std::int32_t kPointsDrawnAtOnce = 250'000;
// Between chunks the worker checks its stop flag, so a stopped drawing ends within one chunk.
constexpr std::int32_t kPointsPerChunk = 100'000;

// A fabric of 0 gives opaque white. Any other colour is made fully opaque by forcing its alpha
// byte to 0xFF.
QColor FabricOf(TAlphaColor fabric) {
  return QColor::fromRgba(fabric == 0 ? 0xFFFFFFFFu : fabric | 0xFF000000u);
}

}  // namespace

// One drawing's input and result. Holding the pattern's shared_ptr keeps the pattern alive while a
// worker draws it, even after SetPattern has moved on. The number is compared with drawings_ when
// the result comes back.
struct StitchCanvas::PictureJob {
  std::shared_ptr<const EmbPattern> pattern;
  std::unique_ptr<StitchOut> stitchOut;
  View view;
  std::uint64_t number = 0;
};

StitchCanvas::StitchCanvas(QWidget* parent) : QWidget(parent) {
  // One worker thread, so two background drawings never run at once.
  painter_.setMaxThreadCount(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(1, 1);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::OpenHandCursor);
  // Single-shot and restarted on each view change, so Draw runs once, 40 ms after the last wheel
  // or drag step.
  redraw_ = new QTimer(this);
  redraw_->setSingleShot(true);
  redraw_->setInterval(kRedrawDelayMs);
  connect(redraw_, &QTimer::timeout, this, &StitchCanvas::Draw);
}

StitchCanvas::~StitchCanvas() {
  // The drawing under way posts to this canvas: it ends first.
  if (stopDrawing_) *stopDrawing_ = true;
  // Blocks until the worker lambda returns, so its captured `this` is never used after the canvas
  // is gone.
  painter_.waitForDone();
}

void StitchCanvas::SetPattern(std::shared_ptr<const EmbPattern> pattern, TAlphaColor fabric,
                              double threadWidthMm) {
  // A drawing under way is of the pattern before.
  if (stopDrawing_) *stopDrawing_ = true;
  // A drawing still in flight now carries an older number, so Drew drops it.
  ++drawings_;
  drawing_ = false;
  // Without this, paintEvent would show the previous pattern's picture until the new one is drawn.
  stitchOut_.reset();
  pattern_ = std::move(pattern);
  fabric_ = fabric;
  threadWidthMm_ = threadWidthMm;
  // A new pattern starts fully shown and without the needle marker.
  points_ = pattern_ ? pattern_->size() : 0;
  needle_.reset();
  FitToWindow();
}

void StitchCanvas::ShowUpTo(std::int32_t points, std::optional<std::int32_t> needle) {
  points_ = points;
  needle_ = needle;
  // A short step forward goes on from the picture as drawn; anything else is drawn again.
  const bool small = pattern_ && pattern_->size() <= kPointsDrawnAtOnce;
  // The picture is current only if no drawing or pending redraw would replace it, and it was drawn
  // for the view now shown.
  const bool current = stitchOut_ && !drawing_ && !redraw_->isActive() && drawn_ == View{scale_, origin_};
  if (current &&
      (small || (points >= stitchOut_->Drawn() && points - stitchOut_->Drawn() <= kPointsDrawnAtOnce))) {
    stitchOut_->DrawUpTo(points_);
  } else if (stitchOut_ || drawing_) {
    redraw_->start();
  }
  update();
}

void StitchCanvas::SetJumpsShown(bool shown) {
  jumps_ = shown;
  // Drawn at once rather than through the timer, because jumps change every line of the picture.
  Draw();
}

void StitchCanvas::ZoomIn() { ZoomAt(kZoomStep, rect().center()); }

void StitchCanvas::ZoomOut() { ZoomAt(1 / kZoomStep, rect().center()); }

void StitchCanvas::ZoomAt(double factor, QPointF at) {
  const double scale = std::clamp(scale_ * factor, kMinScale, kMaxScale);
  // The point under `at` stays there.
  const QPointF units = origin_ + at * 10 / scale_;
  fitted_ = false;
  // Example: scale 4 going to 5 with `at` at (100, 50). Then units = origin + (250, 125), and the
  // new origin is origin + (50, 25). That point maps back to (250 − 50) × 5 / 10 = 100 px.
  SetView({scale, units - at * 10 / scale});
}

void StitchCanvas::FitToWindow() {
  fitted_ = true;
  if (!pattern_ || pattern_->size() == 0) {
    SetView({});
    return;
  }
  const auto& stitches = pattern_->stitches;
  // Pattern units are 0.1 mm, so 2000 units make 200 mm. With a window 432 px wide, 400 px are
  // free, which gives 2 px/mm.
  const double widthMm = stitches.getWidth() / 10;
  const double heightMm = stitches.getHeight() / 10;
  const double freeWidth = std::max(1, width() - 2 * kFitMargin);
  const double freeHeight = std::max(1, height() - 2 * kFitMargin);
  double scale = kMaxFitScale;
  // A design of zero width or height, such as one point or a straight line, is limited on that
  // axis only by kMaxFitScale.
  if (widthMm > 0) scale = std::min(scale, freeWidth / widthMm);
  if (heightMm > 0) scale = std::min(scale, freeHeight / heightMm);
  scale = std::clamp(scale, kMinScale, kMaxScale);
  const QPointF centre(stitches.getMinX() + stitches.getWidth() / 2,
                       stitches.getMinY() + stitches.getHeight() / 2);
  // The origin is the design's centre minus half the window in units, so the centre lands in the
  // middle of the canvas.
  SetView({scale, centre - QPointF(width(), height()) / 2 * 10 / scale});
}

void StitchCanvas::SetView(View view) {
  scale_ = view.scale;
  origin_ = view.origin;
  update();
  redraw_->start();
}

QPointF StitchCanvas::ToCanvas(QPointF units, const View& view) const {
  // Example: 100 units (10 mm) from the origin at 4 px/mm give 40 px.
  return (units - view.origin) * view.scale / 10;
}

QPointF StitchCanvas::CanvasPixelOf(std::int32_t point) const {
  if (!pattern_) return {};
  return ToCanvas({pattern_->getX(point), pattern_->getY(point)}, {scale_, origin_});
}

std::optional<QPointF> StitchCanvas::NeedleAt() const {
  if (!needle_ || !pattern_) return std::nullopt;
  return CanvasPixelOf(*needle_);
}

std::optional<std::int32_t> StitchCanvas::PointAt(QPointF at) const {
  if (!pattern_) return std::nullopt;
  const QPointF units = origin_ + at * 10 / scale_;
  // The reach of 6 px turned into pattern units. At 4 px/mm it is 15 units.
  const double reach = kReach * 10 / scale_;
  double nearest = reach * reach;
  std::optional<std::int32_t> found;
  // Only the points shown now are searched, in a straight scan over all of them.
  for (std::int32_t i = 0; i < points_; ++i) {
    const double dx = pattern_->getX(i) - units.x();
    const double dy = pattern_->getY(i) - units.y();
    const double distance = dx * dx + dy * dy;
    // `<=` lets a later point at the same distance win, so the one drawn last among overlapping
    // points is reported.
    if (distance <= nearest) {
      nearest = distance;
      found = i;
    }
  }
  return found;
}

const QImage& StitchCanvas::Picture() const {
  // Returned when nothing is drawn, so callers always get a valid, possibly null, image.
  static const QImage none;
  return stitchOut_ ? stitchOut_->Picture() : none;
}

void StitchCanvas::Draw() {
  redraw_->stop();
  if (stopDrawing_) *stopDrawing_ = true;
  drawing_ = false;
  // A canvas of no size cannot hold a picture. Dropping the picture makes paintEvent show only the
  // fabric.
  if (!pattern_ || width() <= 0 || height() <= 0) {
    stitchOut_.reset();
    drawnPattern_.reset();
    update();
    return;
  }
  // The picture is drawn in device pixels, so it stays sharp on high-density screens. paintEvent
  // scales it back to the widget's size.
  const double ratio = devicePixelRatioF();
  StitchOutOptions options;
  options.scale = scale_ * ratio;
  options.threadWidth = threadWidthMm_;
  options.fabric = fabric_;
  options.jumps = jumps_;
  options.window = StitchOutWindow{size() * ratio, origin_};
  auto drawing = std::make_shared<PictureJob>();
  drawing->pattern = pattern_;
  drawing->view = {scale_, origin_};
  drawing->number = ++drawings_;
  // Small patterns are drawn here on the window's thread and taken through Drew with the number
  // just issued, so they are always kept.
  if (pattern_->size() <= kPointsDrawnAtOnce) {
    drawing->stitchOut = std::make_unique<StitchOut>(*pattern_, options);
    drawing->stitchOut->DrawUpTo(points_);
    Drew(drawing);
    return;
  }
  drawing_ = true;
  // Each background drawing gets its own flag. Draw, SetPattern and the destructor set it to stop
  // only the drawing they replace.
  auto stop = stopDrawing_ = std::make_shared<std::atomic<bool>>(false);
  painter_.start([this, drawing, options, points = points_, stop] {
    try {
      auto stitchOut = std::make_unique<StitchOut>(*drawing->pattern, options);
      // The count of points is captured when the drawing is asked for, so a later ShowUpTo does
      // not change what the worker draws. Drew catches that difference instead.
      for (std::int32_t done = 0; done < points;) {
        if (*stop) return;
        done = std::min(points, done + kPointsPerChunk);
        stitchOut->DrawUpTo(done);
      }
      drawing->stitchOut = std::move(stitchOut);
    } catch (...) {
      return;  // no picture: the last one stays
    }
    // Queued so that Drew runs on the canvas's thread, where the rest of its state is used.
    QMetaObject::invokeMethod(
        this, [this, drawing] { Drew(drawing); }, Qt::QueuedConnection);
  });
}

void StitchCanvas::Drew(const std::shared_ptr<PictureJob>& drawing) {
  // Drops any result older than the latest Draw or SetPattern.
  if (drawing->number != drawings_) return;
  drawing_ = false;
  stitchOut_ = std::move(drawing->stitchOut);
  drawnPattern_ = drawing->pattern;
  drawn_ = drawing->view;
  // The replay may have moved on while it was drawn.
  if (stitchOut_->Drawn() != points_) ShowUpTo(points_, needle_);
  update();
}

void StitchCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), FabricOf(fabric_));
  if (stitchOut_) {
    // Until the new view is drawn, the last one stands in for it, moved and scaled.
    const double k = scale_ / drawn_.scale;
    // Where the old picture's top left corner falls in the present view. Example: drawn at scale 4
    // and shown at 5, k is 1.25 and the picture is stretched by that factor.
    const QPointF at = ToCanvas(drawn_.origin, {scale_, origin_});
    painter.setRenderHint(QPainter::SmoothPixmapTransform, k != 1);
    painter.drawImage(QRectF(at, QSizeF(size()) * k), stitchOut_->Picture());
  }
  if (!stitchOut_ && drawing_) {
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Drawing the stitches…"));
  }
  if (const std::optional<QPointF> needle = NeedleAt()) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A wide white ring under a narrower coloured one, both of radius 7 px, around the needle's
    // point.
    painter.setPen(QPen(Qt::white, 5));
    painter.drawEllipse(*needle, 7, 7);
    painter.setPen(QPen(QColor(0xE0, 0x4A, 0x64), 2.5));
    painter.drawEllipse(*needle, 7, 7);
  }
}

void StitchCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A fitted view fits again at the new size. Otherwise the origin stays and only the picture is
  // redrawn for the larger or smaller area.
  if (fitted_) {
    FitToWindow();
  } else {
    redraw_->start();
  }
}

void StitchCanvas::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  // One notch of a wheel (120) is one zoom step.
  ZoomAt(std::pow(kZoomStep, delta / 120.0), event->position());
  // Example: a delta of 240 zooms by 1.25² = 1.5625, and −120 zooms by 0.8. Smaller deltas give
  // fractional steps.
  event->accept();
}

void StitchCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragFrom_ = event->position();
  setCursor(Qt::ClosedHandCursor);
}

void StitchCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!dragFrom_) return;
  const QPointF moved = event->position() - *dragFrom_;
  dragFrom_ = event->position();
  fitted_ = false;
  // The origin moves against the pointer. 40 px to the right at 4 px/mm moves the origin back by
  // 100 units, so the pattern follows the hand.
  SetView({scale_, origin_ - moved * 10 / scale_});
}

void StitchCanvas::mouseReleaseEvent(QMouseEvent*) {
  dragFrom_.reset();
  setCursor(Qt::OpenHandCursor);
}

bool StitchCanvas::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<std::int32_t> point = PointAt(help->pos());
    if (point && describe_) {
      QToolTip::showText(help->globalPos(), describe_(*point), this);
    } else {
      QToolTip::hideText();
      // No point under the pointer, or no description set: any open tooltip is hidden. The event
      // is still reported as handled.
      event->ignore();
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace moraveen
