#pragma once

// The settings page: the cross size, the thread, the stitch shape and back stitches, the hoop and
// the sewing options. The window keeps the options (ConversionOptionsStore); the page shows them,
// names their problems and reports each edit as a change to apply to them.

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hoops/ConversionOptions.h"
#include "settings/uTargetCore.h"
#include "stitches/SettingsCheck.h"
#include "stitches/SewingOptions.h"

class QDoubleSpinBox;
class QLabel;
class QListWidget;

namespace moraveen {

class FabricCountChoice;
class HoopChoice;
class SewingGroup;
class ToggleSwitch;

// One edit of the options: applied to their value of the moment.
using OptionsChange = std::function<void(ConversionOptions&)>;

class SettingsPage : public QWidget {
  Q_OBJECT

 public:
  // The Sewing group shows `sewing` until the user edits it.
  explicit SettingsPage(const SewingOptions& sewing, QWidget* parent = nullptr);

  // The settings and the hoop options into the controls, which report no edit meanwhile.
  void ShowOptions(const ConversionOptions& options);
  // Each problem below the control of its setting; without settings, none.
  void ShowProblems(const TTargetSettings* settings, const std::vector<SettingsProblem>& problems);
  // Stitches the machine may not sew as they are; hidden when there are none.
  void ShowLongStitches(const std::optional<std::string>& warning);
  // Why the options just edited could not be saved; hidden when they were.
  void ShowSaveProblem(const std::optional<std::string>& problem);

 signals:
  void edited(const moraveen::OptionsChange& change);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A spin box, the setting it edits and the label below it that names the setting's problem.
  struct SettingSpin {
    QDoubleSpinBox* spin;
    SettingsField field;
    float (TTargetSettings::*get)() const;
    void (TTargetSettings::*set)(float);
    QLabel* problem;
  };

  void CreateSettingsList();
  void ConnectEdits();
  void Edit(const OptionsChange& change);
  // Rows grow to show their problems; the list takes the height of its rows.
  void FitSettingsRows();

  bool filling_ = false;
  QListWidget* lbSettings = nullptr;
  QDoubleSpinBox* SbCsWidth = nullptr;
  QDoubleSpinBox* SbCsHeight = nullptr;
  QDoubleSpinBox* SbThThik = nullptr;
  FabricCountChoice* fabricCount_ = nullptr;
  ToggleSwitch* SwitchLikeCross = nullptr;
  ToggleSwitch* SwitchBackStitches = nullptr;
  HoopChoice* hoopChoice_ = nullptr;
  ToggleSwitch* SwitchRotate = nullptr;
  ToggleSwitch* SwitchMarks = nullptr;
  std::vector<SettingSpin> settingSpins_;
  QLabel* LabelLongStitches = nullptr;
  QLabel* LabelSaveProblem = nullptr;
  SewingGroup* sewingGroup_ = nullptr;
};

}  // namespace moraveen
