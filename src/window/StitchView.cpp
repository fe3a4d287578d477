/*
 * Shows how the machine sews a design: a StitchCanvas, a slider to replay the stitches, step
 * buttons, and a panel with the sewing report and the colour stops. Rebuild asks the source
 * callback for a Sewing, and Invalidate only marks it stale until the view is shown. ShowPattern
 * scans the pattern once into three sorted indexes: stitch count to point count, colour stop ends,
 * and jumps. The slider's value is the count of stitches sewn, and its changes go through Replay
 * to the canvas, the position label and the stop list. The step buttons, the list clicks and the
 * keys all move the slider through StepTo.
 */
#include "window/StitchView.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

#include "output/ReadEmbFile.h"
#include "pictures/StitchOut.h"
#include "window/BackgroundSewing.h"
#include "window/Shortcuts.h"
#include "window/StitchCanvas.h"

namespace moraveen {
namespace {

// The fixed width in pixels of the right-hand panel holding the report and the stops.
constexpr int ReportWidth = 220;
// Clicking the slider's groove moves this share of the stitches, however many there are.
constexpr int SliderPages = 25;
// A file with a flood of colour changes lists its first stops only, as the thread sheet does.
constexpr int MostListedStops = 500;

// The report panel's head: counts, size, time and the kinds of stitches.
QString ReportSummaryText(const SewingReport& report) {
  // Built as rich text for a QLabel, so lines are joined with <br>.
  QString text = QStringLiteral("<b>As sewn from %1</b>").arg(QString::fromStdString(report.extension));
  const std::pair<const char*, QString> lines[] = {
      {"Stitches", QString::number(report.stitches)},
      {"Jumps", QString::number(report.jumps)},
      {"Colour changes", QString::number(report.colorChanges)},
      {"Trims", QString::number(report.trims)},
      {"Size", QStringLiteral("%1 x %2 mm").arg(report.widthMm, 0, 'f', 1).arg(report.heightMm, 0, 'f', 1)},
      {"Time", QStringLiteral("about %1 min").arg(report.minutes, 0, 'f', 0)},
  };
  for (const auto& [name, value] : lines)
    text += QStringLiteral("<br>%1: %2").arg(QLatin1String(name), value);
  // The finer figures are shown only when the report carries them.
  if (const std::optional<StitchFigures>& figures = report.figures) {
    const StitchKinds& kinds = figures->kinds;
    text += QStringLiteral("<br>Legs %1, travel %2, edge %3, back %4, lock %5, knot %6")
                .arg(kinds.legs)
                .arg(kinds.travel)
                .arg(kinds.edge)
                .arg(kinds.back)
                .arg(kinds.lock)
                .arg(kinds.knot);
    if (figures->passesMin)
      text +=
          QStringLiteral("<br>Passes per leg: %1 to %2").arg(*figures->passesMin).arg(*figures->passesMax);
    if (figures->topLegShare)
      text += QStringLiteral("<br>Top leg on top: %1 %").arg(*figures->topLegShare * 100, 0, 'f', 0);
    text += QStringLiteral("<br>Stitches under 1 mm: %1").arg(figures->stitchesUnder1mm);
  }
  text += QStringLiteral("<br><br><b>Colour stops</b>");
  return text;
}

// The thread of a stop as the stitcher knows it: the chart's name first, the machine's beside it.
QString ThreadName(const SewingStop& stop) { return QString::fromStdString(StopName(stop)); }

QString StopText(const SewingStop& stop) {
  // Example: stop order 3 with 120 stitches and 1.234 m reads "3. <thread>: 120 stitches, 1.23 m".
  // A stop of exactly one stitch says "stitch".
  QString text = QStringLiteral("%1. %2: %3 %4, %5 m")
                     .arg(stop.order)
                     .arg(ThreadName(stop))
                     .arg(stop.stitches)
                     .arg(stop.stitches == 1 ? QStringLiteral("stitch") : QStringLiteral("stitches"))
                     .arg(stop.lengthM, 0, 'f', 2);
  if (stop.chart && stop.chart->PartialOnly()) text += QStringLiteral(" (only quarters, knots or rhodes)");
  return text;
}

QIcon Swatch(TAlphaColor color) {
  QPixmap swatch(14, 14);
  // The colour's alpha byte is forced to opaque, so a swatch never shows through.
  swatch.fill(QColor::fromRgb(color | 0xFF000000u));
  // The painter's default pen draws the outline on the outermost pixels of the 14 × 14 swatch.
  QPainter(&swatch).drawRect(0, 0, 13, 13);
  return QIcon(swatch);
}

}  // namespace

// Wraps a design this program sewed. The fabric colour comes from the design, and the report from
// the sewing.
Sewing SewingOf(const SewnDesign& sewn, const xkvFile& design, double threadWidthMm) {
  Sewing sewing;
  sewing.pattern = sewn.pattern;
  sewing.fabric = FabricColor(design);
  sewing.threadWidthMm = threadWidthMm;
  sewing.report = sewn.report;
  return sewing;
}

// Wraps an embroidery file that was read in. No fabric colour is set, so the canvas uses its
// default fabric.
Sewing SewingOfFile(const EmbroideryFile& file, double threadWidthMm) {
  Sewing sewing;
  sewing.pattern = file.pattern;
  sewing.threadWidthMm = threadWidthMm;
  sewing.report = ReportOfEmbroideryFile(file);
  return sewing;
}

StitchView::StitchView(std::function<Sewing()> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
  canvas_ = new StitchCanvas(this);
  canvas_->setObjectName(QStringLiteral("stitchPicture"));
  canvas_->setAccessibleName(QStringLiteral("Stitch-out"));
  // The canvas asks for a tooltip text by point index, and Describe answers it from this view's
  // indexes.
  canvas_->SetDescription([this](std::int32_t point) { return Describe(point); });
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("stitchProblem"));
  problem_->setAlignment(Qt::AlignCenter);
  problem_->setWordWrap(true);
  problem_->hide();
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("sewingProgress"));
  progress_->setAccessibleName(QStringLiteral("Sewing the design"));
  // A range of 0 to 0 makes Qt show a moving busy bar instead of a percentage.
  progress_->setRange(0, 0);  // how long it takes is not known: a busy bar
  progress_->setMaximumWidth(240);
  progress_->hide();

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("sewingSlider"));
  slider_->setAccessibleName(QStringLiteral("Stitches sewn"));
  slider_->setToolTip(QStringLiteral("How far the machine has sewn"));
  position_ = new QLabel(this);
  position_->setObjectName(QStringLiteral("sewingPosition"));
  position_->setMinimumWidth(120);
  jumps_ = new QCheckBox(QStringLiteral("Jumps"), this);
  jumps_->setObjectName(QStringLiteral("showJumps"));
  jumps_->setToolTip(QStringLiteral("Show the moves between stitches as dashed lines"));
  report_ = new QLabel(this);
  report_->setObjectName(QStringLiteral("sewingReport"));
  report_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  report_->setWordWrap(true);
  report_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  report_->setContentsMargins(10, 12, 10, 4);
  stops_ = new QListWidget(this);
  stops_->setObjectName(QStringLiteral("colourStops"));
  stops_->setAccessibleName(QStringLiteral("Colour stops"));
  stops_->setWordWrap(true);
  stops_->setFrameShape(QFrame::NoFrame);
  // A click on a stop shows it sewn to its end.
  connect(stops_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = stops_->row(item);
    // The row is checked against stopEnds_, so rows past it, such as the unselectable "more" row,
    // move nothing.
    if (row >= 0 && static_cast<std::size_t>(row) < stopEnds_.size()) StepTo(stopEnds_[row]);
  });

  // Each step goes from the stitches sewn now to a mark before or after them.
  const auto before = [](const std::vector<std::int64_t>& marks, std::int64_t k) {
    // The last mark strictly below k, or 0 when there is none. Example: with marks {120, 300}, k
    // of 300 gives 120 and k of 120 gives 0.
    const auto next = std::lower_bound(marks.begin(), marks.end(), k);
    return next == marks.begin() ? std::int64_t{0} : *std::prev(next);
  };
  const auto after = [](const std::vector<std::int64_t>& marks, std::int64_t k, std::int64_t last) {
    // The first mark strictly above k, or `last` when there is none. Example: with marks {120,
    // 300}, k of 120 gives 300 and k of 300 gives the stitch count.
    const auto next = std::upper_bound(marks.begin(), marks.end(), k);
    return next == marks.end() ? last : *next;
  };
  const std::pair<QToolButton*, std::function<std::int64_t(std::int64_t)>> steps[] = {
      {AddButton(QStringLiteral("|◀"), QStringLiteral("previousStop"), QStringLiteral("Previous colour stop"),
                 Qt::Key_PageUp),
       [this, before](std::int64_t k) { return before(stopEnds_, k); }},
      {AddButton(QStringLiteral("◀◀"), QStringLiteral("previousJump"), QStringLiteral("Previous jump"),
                 Qt::SHIFT | Qt::Key_Left),
       [this, before](std::int64_t k) { return before(jumpsAfter_, k); }},
      {AddButton(QStringLiteral("◀"), QStringLiteral("previousStitch"), QStringLiteral("Previous stitch"),
                 Qt::Key_Left),
       [](std::int64_t k) { return k - 1; }},
      {AddButton(QStringLiteral("▶"), QStringLiteral("nextStitch"), QStringLiteral("Next stitch"),
                 Qt::Key_Right),
       [](std::int64_t k) { return k + 1; }},
      {AddButton(QStringLiteral("▶▶"), QStringLiteral("nextJump"), QStringLiteral("Next jump"),
                 Qt::SHIFT | Qt::Key_Right),
       [this, after](std::int64_t k) { return after(jumpsAfter_, k, StitchCount()); }},
      {AddButton(QStringLiteral("▶|"), QStringLiteral("nextStop"), QStringLiteral("Next colour stop"),
                 Qt::Key_PageDown),
       [this, after](std::int64_t k) { return after(stopEnds_, k, StitchCount()); }},
  };
  // Two rows, so the view stays usable in a small window: the slider with the position and the
  // jumps, then the steps and the zoom.
  auto* sliderRow = new QHBoxLayout;
  sliderRow->addWidget(slider_, 1);
  sliderRow->addWidget(position_);
  sliderRow->addWidget(jumps_);
  auto* controls = new QHBoxLayout;
  controls->setSpacing(2);
  for (const auto& [button, target] : steps) {
    // Each target gets the current slider position when clicked, so repeated presses keep stepping
    // on from wherever the replay is.
    connect(button, &QToolButton::clicked, this, [this, target] { StepTo(target(ReplayedStitches())); });
    controls->addWidget(button);
  }
  controls->addStretch(1);
  const std::pair<QToolButton*, void (StitchCanvas::*)()> zooms[] = {
      {AddButton(QStringLiteral("−"), QStringLiteral("zoomOut"), QStringLiteral("Zoom out"),
                 QKeySequence::ZoomOut),
       &StitchCanvas::ZoomOut},
      {AddButton(QStringLiteral("+"), QStringLiteral("zoomIn"), QStringLiteral("Zoom in"),
                 QKeySequence::ZoomIn),
       &StitchCanvas::ZoomIn},
      {AddButton(QStringLiteral("Fit"), QStringLiteral("zoomFit"), QStringLiteral("Fit to window"),
                 Qt::CTRL | Qt::Key_0),
       &StitchCanvas::FitToWindow},
  };
  for (const auto& [button, zoom] : zooms) {
    // The zoom buttons act on the canvas directly and leave the replay as it is.
    connect(button, &QToolButton::clicked, canvas_, zoom);
    controls->addWidget(button);
  }
  // Ctrl+= zooms in too: the plus sign of most keyboards needs Shift.
  auto* zoomInToo = new QAction(this);
  zoomInToo->setShortcut(Qt::CTRL | Qt::Key_Equal);
  zoomInToo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(zoomInToo);
  connect(zoomInToo, &QAction::triggered, canvas_, &StitchCanvas::ZoomIn);

  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(canvas_, 1);
  // The problem label shares the canvas's place. ShowProblem and ShowPattern each show one and
  // hide the other.
  left->addWidget(problem_, 1);
  left->addWidget(progress_, 0, Qt::AlignHCenter);
  auto* replay = new QVBoxLayout;
  replay->setContentsMargins(8, 4, 8, 6);
  replay->setSpacing(2);
  replay->addLayout(sliderRow);
  replay->addLayout(controls);
  left->addLayout(replay);
  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  right->addWidget(report_);
  right->addWidget(stops_, 1);
  auto* panel = new QWidget(this);
  panel->setFixedWidth(ReportWidth);
  panel->setLayout(right);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(left, 1);
  layout->addWidget(panel);

  // QSlider emits valueChanged only when the value really changes, so a step that is clamped to
  // the same place redraws nothing.
  connect(slider_, &QSlider::valueChanged, this, &StitchView::Replay);
  connect(jumps_, &QCheckBox::toggled, canvas_, &StitchCanvas::SetJumpsShown);
}

StitchView::~StitchView() = default;

// Returns a button whose shortcut is a separate QAction on this view. Triggering the action clicks
// the button, so keys and clicks run the same handler.
QToolButton* StitchView::AddButton(const QString& text, const QString& objectName, const QString& name,
                                   const QKeySequence& keys) {
  auto* button = new QToolButton(this);
  button->setObjectName(objectName);
  button->setText(text);
  button->setAccessibleName(name);
  button->setToolTip(ShortcutTip(name, keys));
  button->setAutoRaise(true);
  // The keys work wherever the focus is in the view, not in the rest of the window.
  auto* action = new QAction(name, this);
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(action);
  connect(action, &QAction::triggered, button, &QToolButton::click);
  return button;
}

// Work is deferred while the view is hidden. showEvent rebuilds when it next appears.
void StitchView::Invalidate() {
  stale_ = true;
  if (isVisible()) Rebuild();
}

std::int64_t StitchView::StitchCount() const {
  // pointsForStitches_ always starts with its 0 entry, so its size minus one is the number of
  // stitches.
  return static_cast<std::int64_t>(pointsForStitches_.size()) - 1;
}

// With no pattern the slider is not used, and 0 is reported.
std::int64_t StitchView::ReplayedStitches() const { return sewing_.pattern ? slider_->value() : 0; }

std::optional<int> StitchView::CurrentStop() const {
  // Colour stops are defined only once ShowPattern has built stopEnds_.
  if (!sewing_.pattern || stopEnds_.empty()) return std::nullopt;
  return StopOfStitches(ReplayedStitches());
}

int StitchView::StopOfStitches(std::int64_t stitches) const {
  // The stop whose stitches include the last one sewn; before the first stitch, the first stop.
  const auto end = std::lower_bound(stopEnds_.begin(), stopEnds_.end(), std::max<std::int64_t>(stitches, 1));
  return static_cast<int>(std::min<std::ptrdiff_t>(end - stopEnds_.begin(), std::ssize(stopEnds_) - 1));
}

const QImage& StitchView::Picture() const { return canvas_->Picture(); }

void StitchView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) Rebuild();
}

void StitchView::Rebuild() {
  stale_ = false;
  Sewing sewing;
  try {
    // The source may throw. Its message is then shown in place of the canvas.
    sewing = source_();
  } catch (const std::exception& e) {
    sewing_ = {};
    ShowProblem(QString::fromStdString(e.what()));
    return;
  }
  if (sewing.underWay) {
    sewing_ = {};
    ShowProblem(QStringLiteral("Sewing the design…"));
    progress_->show();
    return;
  }
  if (!sewing.pattern) {
    sewing_ = {};
    ShowProblem(QStringLiteral("Open a design to see the stitches the machine will sew."));
    return;
  }
  // The same picture again (the hoop changed, say): the zoom and the replay stay as they are.
  const bool same = sewing_.pattern == sewing.pattern && sewing_.threadWidthMm == sewing.threadWidthMm &&
                    sewing_.fabric == sewing.fabric;
  sewing_ = std::move(sewing);
  if (!same) ShowPattern();
}

void StitchView::ShowPattern() {
  const EmbPattern& pattern = *sewing_.pattern;
  const auto commands = pattern.stitches.commandData();
  // Entry n is the number of pattern points to show for n stitches sewn. Example: the records
  // STITCH, STITCH, COLOR_CHANGE, STITCH give {0, 1, 2, 4}, with stop ends {2, 3}.
  pointsForStitches_ = {0};
  stopEnds_.clear();
  jumpsAfter_.clear();
  // Colour stops count as the picture draws them: a change before the first stitch starts none.
  // A jump is any move of the needle without a stitch, whatever record carries it.
  std::int64_t stitches = 0;
  for (std::int32_t i = 0; i < pattern.size(); ++i) {
    // Only the low byte of a command is its kind.
    const std::int32_t code = commands[i] & 0xFF;
    if (code == STITCH) {
      pointsForStitches_.push_back(i + 1);
      ++stitches;
      continue;
    }
    if (code == COLOR_CHANGE && stitches > 0) stopEnds_.push_back(stitches);
    // The first record counts as a move only when it is a jump. Any later record that is not a
    // stitch counts when its position differs from the one before.
    const bool moves = i == 0
                           ? code == JUMP
                           : pattern.getX(i) != pattern.getX(i - 1) || pattern.getY(i) != pattern.getY(i - 1);
    // Each entry is the stitch count before a move, and several moves between the same two
    // stitches are stored once, so the jump steps land on distinct places.
    if (moves && (jumpsAfter_.empty() || jumpsAfter_.back() != stitches)) jumpsAfter_.push_back(stitches);
  }
  // The last stop always ends at the total, so stopEnds_ is never empty after a pattern is shown,
  // even one with no stitches.
  if (stopEnds_.empty() || stopEnds_.back() != stitches) stopEnds_.push_back(stitches);

  report_->setText(ReportSummaryText(sewing_.report));
  stops_->clear();
  const auto& all = sewing_.report.stops;
  for (std::size_t k = 0; k < all.size() && k < std::size_t{MostListedStops}; ++k) {
    stops_->addItem(new QListWidgetItem(Swatch(all[k].designColor), StopText(all[k])));
  }
  if (all.size() > std::size_t{MostListedStops}) {
    auto* more =
        new QListWidgetItem(QStringLiteral("… and %1 more colour stops").arg(all.size() - MostListedStops));
    more->setFlags(Qt::NoItemFlags);
    stops_->addItem(more);
  }
  problem_->hide();
  progress_->hide();
  canvas_->show();
  canvas_->SetPattern(sewing_.pattern, sewing_.fabric, sewing_.threadWidthMm);
  // Called after SetPattern so the first picture is drawn at once with the jumps setting in force,
  // rather than waiting for the redraw timer.
  canvas_->SetJumpsShown(jumps_->isChecked());
  // Keeps the range and value changes below from each calling Replay. Replay is then called once,
  // on purpose.
  const QSignalBlocker quiet(slider_);
  slider_->setRange(0, static_cast<int>(StitchCount()));
  // Example: 10 000 stitches give a page step of 400, and designs under 250 stitches get the
  // minimum of 10.
  slider_->setPageStep(std::max(10, static_cast<int>(StitchCount() / SliderPages)));
  // A new pattern opens fully sewn.
  slider_->setValue(slider_->maximum());
  Replay(slider_->value());
}

void StitchView::StepTo(std::int64_t stitches) {
  if (!sewing_.pattern) return;
  slider_->setValue(static_cast<int>(std::clamp<std::int64_t>(stitches, 0, StitchCount())));
}

void StitchView::Replay(int stitches) {
  if (!sewing_.pattern) return;
  const std::size_t index = static_cast<std::size_t>(std::clamp<std::int64_t>(stitches, 0, StitchCount()));
  // All stitches: the points after the last one too (a colour change, the end).
  const std::int32_t points =
      static_cast<std::int64_t>(index) == StitchCount() ? sewing_.pattern->size() : pointsForStitches_[index];
  const std::optional<std::int32_t> needle =
      index > 0 ? std::optional<std::int32_t>(pointsForStitches_[index] - 1) : std::nullopt;
  canvas_->ShowUpTo(points, needle);
  position_->setText(QStringLiteral("stitch %1 of %2").arg(index).arg(StitchCount()));
  if (const std::optional<int> stop = CurrentStop();
      stop && *stop < std::min<int>(stops_->count(), MostListedStops)) {
    stops_->setCurrentRow(*stop);
    stops_->scrollToItem(stops_->item(*stop));
  }
}

QString StitchView::Describe(std::int32_t point) const {
  // Stitches sewn up to and including the point.
  const std::int64_t sewn =
      std::upper_bound(pointsForStitches_.begin() + 1, pointsForStitches_.end(), point + 1) -
      (pointsForStitches_.begin() + 1);
  const std::int32_t code = sewing_.pattern->stitches.commandData()[point] & 0xFF;
  QString text;
  switch (code) {
    case STITCH:
      text = QStringLiteral("Stitch %1 of %2").arg(sewn).arg(StitchCount());
      break;
    case JUMP:
      text = QStringLiteral("Jump after stitch %1").arg(sewn);
      break;
    case TRIM:
      text = QStringLiteral("Trim after stitch %1").arg(sewn);
      break;
    case COLOR_CHANGE:
      text = QStringLiteral("Colour change after stitch %1").arg(sewn);
      break;
    // Any other command kind, such as the pattern's closing record, is described as the end.
    default:
      text = QStringLiteral("End after stitch %1").arg(sewn);
      break;
  }
  if (!stopEnds_.empty()) {
    const int stop = StopOfStitches(sewn);
    text += QStringLiteral("\ncolour stop %1").arg(stop + 1);
    // A stop without a matching row in the report shows only its number.
    if (static_cast<std::size_t>(stop) < sewing_.report.stops.size())
      text += QStringLiteral(": ") + ThreadName(sewing_.report.stops[static_cast<std::size_t>(stop)]);
  }
  return text;
}

void StitchView::ShowProblem(const QString& text) {
  // A null pattern empties the canvas and stops any drawing it has under way.
  canvas_->SetPattern(nullptr, 0, 0);
  canvas_->hide();
  report_->clear();
  stops_->clear();
  problem_->setText(text);
  problem_->show();
  progress_->hide();
  position_->clear();
  // Resets the indexes to the empty state, where StitchCount is 0 and there are no stops or jumps.
  pointsForStitches_ = {0};
  stopEnds_.clear();
  jumpsAfter_.clear();
  const QSignalBlocker quiet(slider_);
  // Blocked so that clearing the range does not call Replay, which would return early anyway
  // without a pattern.
  slider_->setRange(0, 0);
}

}  // namespace moraveen
