#include "window/StitchView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "output/ReadEmbFile.h"
#include "report/SewingReport.h"
#include "window/FitImage.h"

namespace moraveen {
namespace {

constexpr int ReportWidth = 230;
// The picture is drawn to fit the view; these bound its scale in pixels per millimetre.
constexpr double MinScale = 0.25;
constexpr double MaxScale = 16;
constexpr double ScaleBeforeLayout = 4;

double FitScale(const EmbPattern& pattern, QSize area) {
  const double widthMm = pattern.size() > 0 ? pattern.stitches.getWidth() / 10.0 : 0;
  const double heightMm = pattern.size() > 0 ? pattern.stitches.getHeight() / 10.0 : 0;
  const double freeWidth = area.width() - 2.0 * (FitImage::Margin + kStitchOutMargin);
  const double freeHeight = area.height() - 2.0 * (FitImage::Margin + kStitchOutMargin);
  if (freeWidth < 16 || freeHeight < 16) return ScaleBeforeLayout;
  double scale = MaxScale;
  if (widthMm > 0) scale = std::min(scale, freeWidth / widthMm);
  if (heightMm > 0) scale = std::min(scale, freeHeight / heightMm);
  return std::max(MinScale, scale);
}

// The report panel: counts, size and time, then one line per colour stop.
QString ReportPanelText(const SewingReport& report) {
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
  for (const SewingStop& stop : report.stops) {
    const QString swatch = QString::fromStdString(ColorHexName(stop.designColor));
    const QString thread = stop.thread.empty() ? swatch : QString::fromStdString(stop.thread);
    text += QStringLiteral("<br><span style=\"color:%1\">&#9632;</span> %2. %3: %4, %5 m")
                .arg(swatch)
                .arg(stop.order)
                .arg(thread.toHtmlEscaped())
                .arg(stop.stitches)
                .arg(stop.lengthM, 0, 'f', 2);
    if (stop.chart && stop.chart->PartialOnly()) text += QStringLiteral(" (only quarters, knots or rhodes)");
  }
  return text;
}

}  // namespace

Sewing SewingOf(const SewnDesign& sewn, const xkvFile& design, double threadWidthMm) {
  Sewing sewing;
  sewing.pattern = sewn.pattern;
  sewing.fabric = FabricColor(design);
  sewing.threadWidthMm = threadWidthMm;
  sewing.report = ReportPanelText(sewn.report);
  return sewing;
}

Sewing SewingOfFile(const std::string& fileName, double threadWidthMm) {
  Sewing sewing;
  sewing.pattern = ReadEmbFile(fileName);
  sewing.threadWidthMm = threadWidthMm;
  sewing.report = ReportPanelText(MakeFileSewingReport(fileName));
  return sewing;
}

StitchView::StitchView(std::function<Sewing()> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
  picture_ = new FitImage(this);
  picture_->setObjectName(QStringLiteral("stitchPicture"));
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("stitchProblem"));
  problem_->setAlignment(Qt::AlignCenter);
  problem_->setWordWrap(true);
  problem_->hide();

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("sewingSlider"));
  slider_->setToolTip(QStringLiteral("How far the machine has sewn"));
  position_ = new QLabel(this);
  position_->setObjectName(QStringLiteral("sewingPosition"));
  position_->setMinimumWidth(170);
  jumps_ = new QCheckBox(QStringLiteral("Jumps"), this);
  jumps_->setObjectName(QStringLiteral("showJumps"));
  jumps_->setToolTip(QStringLiteral("Show the moves between stitches as dashed lines"));
  report_ = new QLabel(this);
  report_->setObjectName(QStringLiteral("sewingReport"));
  report_->setFixedWidth(ReportWidth);
  report_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  report_->setWordWrap(true);
  report_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  report_->setContentsMargins(10, 12, 10, 12);

  auto* replay = new QHBoxLayout;
  replay->setContentsMargins(12, 4, 12, 8);
  replay->addWidget(slider_, 1);
  replay->addWidget(position_);
  replay->addWidget(jumps_);
  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(picture_, 1);
  left->addWidget(problem_, 1);
  left->addLayout(replay);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(left, 1);
  layout->addWidget(report_);

  // Drawing again for every step of a resize would make it stutter.
  resized_ = new QTimer(this);
  resized_->setSingleShot(true);
  resized_->setInterval(150);
  connect(resized_, &QTimer::timeout, this, &StitchView::Redraw);
  connect(slider_, &QSlider::valueChanged, this, &StitchView::Replay);
  connect(jumps_, &QCheckBox::toggled, this, &StitchView::Redraw);
}

StitchView::~StitchView() = default;

void StitchView::Invalidate() {
  stale_ = true;
  if (isVisible()) Rebuild();
}

std::int64_t StitchView::StitchCount() const {
  return static_cast<std::int64_t>(pointsForStitches_.size()) - 1;
}

std::int64_t StitchView::ReplayedStitches() const { return stitchOut_ ? slider_->value() : 0; }

const QImage& StitchView::Picture() const { return picture_->Image(); }

void StitchView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) Rebuild();
}

void StitchView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (stitchOut_) resized_->start();
}

void StitchView::Rebuild() {
  stale_ = false;
  stitchOut_.reset();
  pointsForStitches_ = {0};
  try {
    sewing_ = source_();
  } catch (const std::exception& e) {
    sewing_ = {};
    report_->clear();
    ShowProblem(QString::fromStdString(e.what()));
    return;
  }
  if (!sewing_.pattern) {
    report_->clear();
    ShowProblem(QStringLiteral("Open a design to see the stitches the machine will sew."));
    return;
  }
  const EmbPattern& pattern = *sewing_.pattern;
  const auto commands = pattern.stitches.commandData();
  for (std::int32_t i = 0; i < pattern.size(); ++i) {
    if ((commands[i] & 0xFF) == STITCH) pointsForStitches_.push_back(i + 1);
  }
  report_->setText(sewing_.report);
  const QSignalBlocker quiet(slider_);
  slider_->setRange(0, static_cast<int>(StitchCount()));
  slider_->setValue(slider_->maximum());
  Redraw();
}

void StitchView::Redraw() {
  if (!sewing_.pattern) return;
  StitchOutOptions options;
  options.scale = FitScale(*sewing_.pattern, picture_->size() * devicePixelRatioF());
  options.threadWidth = sewing_.threadWidthMm;
  options.fabric = sewing_.fabric;
  options.jumps = jumps_->isChecked();
  try {
    stitchOut_ = std::make_unique<StitchOut>(*sewing_.pattern, options);
  } catch (const std::exception& e) {
    stitchOut_.reset();
    ShowProblem(QString::fromStdString(e.what()));
    return;
  }
  problem_->hide();
  picture_->show();
  Replay(slider_->value());
}

void StitchView::Replay(int stitches) {
  if (!stitchOut_) return;
  const std::size_t index = static_cast<std::size_t>(std::clamp<std::int64_t>(stitches, 0, StitchCount()));
  // All stitches: the points after the last one too (a colour change, the end).
  const std::int32_t points =
      static_cast<std::int64_t>(index) == StitchCount() ? sewing_.pattern->size() : pointsForStitches_[index];
  stitchOut_->DrawUpTo(points);
  picture_->SetImage(stitchOut_->Picture());
  position_->setText(QStringLiteral("stitch %1 of %2").arg(index).arg(StitchCount()));
}

void StitchView::ShowProblem(const QString& text) {
  picture_->SetImage({});
  picture_->hide();
  problem_->setText(text);
  problem_->show();
  position_->clear();
  const QSignalBlocker quiet(slider_);
  slider_->setRange(0, 0);
}

}  // namespace moraveen
