#pragma once

// The settings page's "Sewing" group: the sewing options of the conversion. They live in
// Options.json beside the settings file, which keeps its five keys; absent keys mean the defaults.

#include <QGroupBox>
#include <functional>
#include <string>

#include "settings/OptionsFile.h"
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
  // Shows the options of `options` (the window's one options file, which outlives the group) and
  // stores every change there at once; a store that fails is told through `report`.
  SewingGroup(TOptionsFile& options, std::function<void(const std::string&)> report,
              QWidget* parent = nullptr);

  const SewingOptions& Options() const { return value_; }
  // Names the style in red when its stitches would be shorter than 1 mm at this cross size; the
  // window calls it whenever the settings or the group change.
  void ShowCellSize(const TTargetSettings& settings);

 signals:
  void changed();

 private:
  // The widgets' state into the value, then the value into the file.
  void Store();
  // Passes and top leg only mean something for the styles built from legs.
  void EnableStyleFields();

  TOptionsFile& file_;
  std::function<void(const std::string&)> report_;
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
