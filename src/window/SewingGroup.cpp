/*
 * Builds the widgets of the Sewing group from a SewingOptions value and keeps that value in step
 * with them. The constructor fills every widget from `shown` before any signal is connected, so
 * building the group emits nothing. After that, each check box toggle, trim length change or pick
 * of passes or top leg goes through Store, which reads every widget back into value_ and emits
 * changed. A change of style first writes the style, may reset the pass count, rebuilds the pass
 * list through EnableStyleFields and then stores. ShowCellSize only updates the red problem label.
 */
#include "window/SewingGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <optional>
#include <string>

#include "stitches/StyleLengths.h"

namespace moraveen {
namespace {

constexpr double DefaultTrimMm = 3.0;  // what the spin box offers before a length was stored

QCheckBox* Box(const char* name, const char* text, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(checked);
  return box;
}

// The counts each kind of style takes; the first is its default.
QList<int> PassChoices(StitchStyle style) {
  // Styles for which UsesHalfLegs holds offer 2 or 4 passes, all others 2 or 1, so 2 is the
  // default either way.
  return UsesHalfLegs(style) ? QList<int>{2, 4} : QList<int>{2, 1};
}

}  // namespace

SewingGroup::SewingGroup(const SewingOptions& shown, QWidget* parent)
    : QGroupBox(QStringLiteral("Sewing"), parent), value_(shown) {
  setObjectName(QStringLiteral("SewingGroup"));
  optimizeOrder_ = Box("CheckOptimizeOrder", "Sew connected cells in runs with few, short jumps",
                       value_.optimizeOrder, this);
  lockStitches_ =
      Box("CheckLockStitches", "Lock stitches at the start and end of every run", value_.lockStitches, this);
  // Whether the box is checked stands for whether trimJumpsMm holds a length.
  trimJumps_ = Box("CheckTrimJumps", "Trim jumps longer than", value_.trimJumpsMm.has_value(), this);
  trimMm_ = new QDoubleSpinBox(this);
  trimMm_->setObjectName(QStringLiteral("SbTrimJumpsMm"));
  trimMm_->setDecimals(1);
  trimMm_->setRange(0.0, 1000.0);
  trimMm_->setSingleStep(0.5);
  trimMm_->setSuffix(QStringLiteral(" mm"));
  // With no stored length the box shows 3.0 mm but stays disabled. Only when the box is checked
  // does Store copy the spin value into trimJumpsMm.
  trimMm_->setValue(value_.trimJumpsMm.value_or(DefaultTrimMm));
  trimMm_->setEnabled(value_.trimJumpsMm.has_value());

  style_ = new QComboBox(this);
  style_->setAccessibleName(QStringLiteral("Stitch style"));
  for (const auto& entry : kStitchStyleNames) {
    style_->addItem(QString::fromLatin1(entry.name.data(), static_cast<int>(entry.name.size())),
                    static_cast<int>(entry.style));
  }
  style_->setCurrentIndex(style_->findData(static_cast<int>(value_.style)));
  passes_ = new QComboBox(this);
  passes_->setAccessibleName(QStringLiteral("Passes"));
  topLeg_ = new QComboBox(this);
  topLeg_->setAccessibleName(QStringLiteral("Top leg"));
  topLeg_->addItem(QStringLiteral("/"), static_cast<int>(TopLeg::Slash));
  topLeg_->addItem(QStringLiteral("\\"), static_cast<int>(TopLeg::Backslash));
  topLeg_->setCurrentIndex(topLeg_->findData(static_cast<int>(value_.topLeg)));
  styleProblem_ = new QLabel(this);
  styleProblem_->setAccessibleName(QStringLiteral("Stitch style problem"));
  styleProblem_->setStyleSheet(QStringLiteral("color: #c0392b;"));
  styleProblem_->setWordWrap(true);
  styleProblem_->hide();
  allStitches_ = Box("CheckAllStitches", "Sew quarter stitches, knots and rhodes", value_.allStitches, this);
  // passes_ is still empty at this point, and this call fills it for the shown style.
  EnableStyleFields();

  // Two columns, so the settings page keeps its height: the order, locks and trims on the left,
  // how each cell is sewn on the right.
  auto* layout = new QGridLayout(this);
  layout->addWidget(optimizeOrder_, 0, 0, 1, 2);
  layout->addWidget(lockStitches_, 1, 0, 1, 2);
  layout->addWidget(trimJumps_, 2, 0);
  layout->addWidget(trimMm_, 2, 1);
  layout->addWidget(allStitches_, 3, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Stitch style"), this), 0, 3);
  layout->addWidget(style_, 0, 4);
  layout->addWidget(new QLabel(QStringLiteral("Passes per leg"), this), 1, 3);
  layout->addWidget(passes_, 1, 4);
  layout->addWidget(new QLabel(QStringLiteral("Top leg"), this), 2, 3);
  layout->addWidget(topLeg_, 2, 4);
  layout->addWidget(styleProblem_, 3, 3, 1, 2);
  layout->setColumnMinimumWidth(2, 24);
  layout->setColumnStretch(4, 1);

  // Connected only after every widget holds its value, so the setters above call no Store.
  for (QCheckBox* box : {optimizeOrder_, lockStitches_, trimJumps_, allStitches_})
    connect(box, &QCheckBox::toggled, this, [this] { Store(); });
  connect(trimMm_, &QDoubleSpinBox::valueChanged, this, [this] { Store(); });
  connect(style_, &QComboBox::currentIndexChanged, this, [this] {
    // The style goes into value_ first because PassesProblem, PassChoices and EnableStyleFields
    // all read it from there.
    value_.style = static_cast<StitchStyle>(style_->currentData().toInt());
    // A count the new style does not take falls back to its default.
    if (PassesProblem(value_)) value_.passes = PassChoices(value_.style).front();
    EnableStyleFields();
    Store();
  });
  // activated fires only when the user picks an item, not when EnableStyleFields refills or
  // re-selects the list.
  for (QComboBox* box : {passes_, topLeg_}) connect(box, &QComboBox::activated, this, [this] { Store(); });
}

void SewingGroup::EnableStyleFields() {
  // No signal of passes_ gets out while its list is cleared and refilled.
  const QSignalBlocker block(passes_);
  passes_->clear();
  for (int passes : PassChoices(value_.style)) passes_->addItem(QString::number(passes), passes);
  // A count the style does not offer gives findData -1, so index 0 (the default) is shown. For
  // example, passes 4 under a style offering {2, 1} shows 2. value_.passes keeps 4 until the next
  // Store reads 2 back.
  passes_->setCurrentIndex(std::max(0, passes_->findData(value_.passes)));
  // The AsSet style has no legs, so its passes and top leg are disabled but keep their values.
  const bool legs = value_.style != StitchStyle::AsSet;
  passes_->setEnabled(legs);
  topLeg_->setEnabled(legs);
}

void SewingGroup::ShowCellSize(const TTargetSettings& settings) {
  const std::optional<std::string> problem = StyleLengthProblem(value_, settings);
  // With no problem the label gets empty text and is hidden.
  styleProblem_->setText(QString::fromStdString(problem.value_or(std::string())));
  styleProblem_->setVisible(problem.has_value());
}

void SewingGroup::Store() {
  trimMm_->setEnabled(trimJumps_->isChecked());
  value_.optimizeOrder = optimizeOrder_->isChecked();
  value_.lockStitches = lockStitches_->isChecked();
  // Cleared first, so an unchecked box leaves no length behind. Checked with 4.5 in the spin box,
  // the stored length is 4.5.
  value_.trimJumpsMm.reset();
  if (trimJumps_->isChecked()) value_.trimJumpsMm = trimMm_->value();
  value_.passes = passes_->currentData().toInt();
  value_.topLeg = static_cast<TopLeg>(topLeg_->currentData().toInt());
  value_.allStitches = allStitches_->isChecked();
  emit changed();
}

}  // namespace moraveen
