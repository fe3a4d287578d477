#pragma once

// The settings page's "Sewing" group: the widgets of the sewing options of the conversion. The
// window keeps the options (ConversionOptionsStore); the group shows them and tells each edit.

#include <QGroupBox>

#include "settings/uTargetCore.h"
#include "stitches/SewingOptions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QDoubleSpinBox;
class QSpinBox;

namespace moraveen {

class SewingGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit SewingGroup(const SewingOptions& shown, QWidget* parent = nullptr);

  // The options as the widgets show them, edit included; `changed` says when they change.
  const SewingOptions& Options() const { return value_; }
  // Names the style in red when its stitches would be shorter than 1 mm at this cross size; the
  // window calls it whenever the settings or the group change.
  void ShowCellSize(const TTargetSettings& settings);

 signals:
  void changed();

 private:
  // The widgets' state into the value.
  void Store();
  // Passes and top leg only mean something for the styles built from legs.
  void EnableStyleFields();

  SewingOptions value_;
  QCheckBox* optimizeOrder_ = nullptr;
  QCheckBox* lockStitches_ = nullptr;
  QCheckBox* trimJumps_ = nullptr;
  QDoubleSpinBox* trimMm_ = nullptr;
  QComboBox* style_ = nullptr;
  QComboBox* passes_ = nullptr;
  QComboBox* topLeg_ = nullptr;
  QCheckBox* allStitches_ = nullptr;
  QLabel* styleProblem_ = nullptr;
};

}  // namespace moraveen
