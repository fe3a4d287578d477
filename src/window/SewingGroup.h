#pragma once

// The settings page's "Sewing" group: the sewing options of the conversion. They live in
// Options.json beside the settings file, which keeps its five keys; absent keys mean off.

#include <QGroupBox>
#include <functional>
#include <string>

#include "settings/OptionsFile.h"
#include "stitches/SewingOptions.h"

class QCheckBox;
class QDoubleSpinBox;

namespace moraveen {

class SewingGroup : public QGroupBox {
  Q_OBJECT

 public:
  // Shows the options of `options` (the window's one options file, which outlives the group) and
  // stores every change there at once; a store that fails is told through `report`.
  SewingGroup(TOptionsFile& options, std::function<void(const std::string&)> report,
              QWidget* parent = nullptr);

  SewingOptions Options() const;

 signals:
  void changed();

 private:
  void Store();

  TOptionsFile& file_;
  std::function<void(const std::string&)> report_;
  QCheckBox* optimizeOrder_ = nullptr;
  QCheckBox* lockStitches_ = nullptr;
  QCheckBox* trimJumps_ = nullptr;
  QDoubleSpinBox* trimMm_ = nullptr;
};

}  // namespace moraveen
