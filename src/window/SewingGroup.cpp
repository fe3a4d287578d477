#include "window/SewingGroup.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <exception>
#include <utility>

namespace moraveen {
namespace {

constexpr const char* OptimizeOrderKey = "optimizeOrder";
constexpr const char* LockStitchesKey = "lockStitches";
constexpr const char* TrimJumpsKey = "trimJumpsMm";
constexpr double DefaultTrimMm = 3.0;  // what the spin box offers before a length was stored

QCheckBox* Box(const char* name, const char* text, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(checked);
  return box;
}

}  // namespace

SewingGroup::SewingGroup(TOptionsFile& options, std::function<void(const std::string&)> report,
                         QWidget* parent)
    : QGroupBox(QStringLiteral("Sewing"), parent), file_(options), report_(std::move(report)) {
  setObjectName(QStringLiteral("SewingGroup"));
  const std::optional<double> trim = file_.Number(TrimJumpsKey);
  optimizeOrder_ = Box("CheckOptimizeOrder", "Sew connected cells in runs with few, short jumps",
                       file_.Switch(OptimizeOrderKey).value_or(false), this);
  lockStitches_ = Box("CheckLockStitches", "Lock stitches at the start and end of every run",
                      file_.Switch(LockStitchesKey).value_or(false), this);
  trimJumps_ = Box("CheckTrimJumps", "Trim jumps longer than", trim.has_value(), this);
  trimMm_ = new QDoubleSpinBox(this);
  trimMm_->setObjectName(QStringLiteral("SbTrimJumpsMm"));
  trimMm_->setDecimals(1);
  trimMm_->setRange(0.0, 1000.0);
  trimMm_->setSingleStep(0.5);
  trimMm_->setSuffix(QStringLiteral(" mm"));
  trimMm_->setValue(trim.value_or(DefaultTrimMm));
  trimMm_->setEnabled(trim.has_value());

  auto* layout = new QGridLayout(this);
  layout->addWidget(optimizeOrder_, 0, 0, 1, -1);
  layout->addWidget(lockStitches_, 1, 0, 1, -1);
  layout->addWidget(trimJumps_, 2, 0);
  layout->addWidget(trimMm_, 2, 1);
  layout->setColumnStretch(2, 1);

  for (QCheckBox* box : {optimizeOrder_, lockStitches_, trimJumps_})
    connect(box, &QCheckBox::toggled, this, [this] { Store(); });
  connect(trimMm_, &QDoubleSpinBox::valueChanged, this, [this] { Store(); });
}

SewingOptions SewingGroup::Options() const {
  SewingOptions options;
  options.optimizeOrder = optimizeOrder_->isChecked();
  options.lockStitches = lockStitches_->isChecked();
  if (trimJumps_->isChecked()) options.trimJumpsMm = trimMm_->value();
  return options;
}

// An option switched off leaves no key, so the file of a user who never used them stays as it was.
void SewingGroup::Store() {
  trimMm_->setEnabled(trimJumps_->isChecked());
  const SewingOptions options = Options();
  const auto setSwitch = [this](const char* key, bool on) {
    if (on) {
      file_.SetSwitch(key, true);
    } else {
      file_.Remove(key);
    }
  };
  setSwitch(OptimizeOrderKey, options.optimizeOrder);
  setSwitch(LockStitchesKey, options.lockStitches);
  if (options.trimJumpsMm) {
    file_.SetNumber(TrimJumpsKey, *options.trimJumpsMm);
  } else {
    file_.Remove(TrimJumpsKey);
  }
  try {
    file_.Save();
  } catch (const std::exception& e) {
    report_(e.what());
  }
  emit changed();
}

}  // namespace moraveen
