/*
 * Builds the settings page: a header above a scroll area holding a list whose rows carry a title
 * and controls, followed by the long-stitch warning, the sewing group and the save-problem label.
 * Each control edit becomes an OptionsChange, a function that sets one field of ConversionOptions,
 * and goes out through the edited signal. ShowOptions fills the controls with filling_ set, so
 * filling emits no edits. The three measurement boxes are driven from the settingSpins_ table,
 * which pairs each box with its field, getter, setter and problem label, so that connecting,
 * showing and problem reporting treat them alike. FitSettingsRows gives the list its full height,
 * so the outer scroll area does the scrolling.
 */
#include "window/SettingsPage.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "window/FabricCountChoice.h"
#include "window/HoopChoice.h"
#include "window/PageParts.h"
#include "window/SewingGroup.h"
#include "window/ToggleSwitch.h"

namespace moraveen {
namespace {

// The smallest height of a row; a row whose problem labels are visible grows past it in
// FitSettingsRows.
constexpr int SettingsRowHeight = 52;

QDoubleSpinBox* SettingSpinBox(const QString& name, double initial, QWidget* parent) {
  auto* spin = new QDoubleSpinBox(parent);
  spin->setObjectName(name);
  spin->setDecimals(1);
  spin->setSingleStep(0.1);
  // QDoubleSpinBox clamps a value outside 0 to 100, so a stored setting beyond this range shows
  // the nearest bound.
  spin->setRange(0, 100);
  spin->setValue(initial);
  spin->setSuffix(QStringLiteral(" mm"));
  spin->setMinimumWidth(90);
  return spin;
}

ToggleSwitch* NamedSwitch(const QString& name, QWidget* parent) {
  auto* toggle = new ToggleSwitch(parent);
  toggle->setObjectName(name);
  return toggle;
}

}  // namespace

// CreateSettingsList has to run first, because the layout below reads lbSettings and its maximum
// width.
SettingsPage::SettingsPage(const SewingOptions& sewing, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TabSettings"));
  CreateSettingsList();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PageHeader(QStringLiteral("Settings"), this));
  // A window lower than the page scrolls it rather than squeezing its rows together.
  auto* scroller = new QScrollArea(this);
  scroller->setObjectName(QStringLiteral("settingsScroller"));
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroller);
  auto* body = new QVBoxLayout(content);
  body->setContentsMargins(16, 16, 16, 16);
  body->addWidget(lbSettings);
  LabelLongStitches = ProblemLabel(QStringLiteral("LabelLongStitches"), content);
  // The labels and the sewing group take the list's maximum width of 820, so they line up with its
  // rows.
  LabelLongStitches->setMaximumWidth(lbSettings->maximumWidth());
  body->addWidget(LabelLongStitches);
  sewingGroup_ = new SewingGroup(sewing, this);
  sewingGroup_->setMaximumWidth(lbSettings->maximumWidth());
  body->addWidget(sewingGroup_);
  LabelSaveProblem = ProblemLabel(QStringLiteral("LabelSaveProblem"), content);
  LabelSaveProblem->setMaximumWidth(lbSettings->maximumWidth());
  body->addWidget(LabelSaveProblem);
  body->addStretch(1);
  scroller->setWidget(content);
  layout->addWidget(scroller, 1);
  // Connecting comes last, once every control exists; the initial values set above emit no edits.
  ConnectEdits();
}

void SettingsPage::CreateSettingsList() {
  lbSettings = new QListWidget(this);
  lbSettings->setObjectName(QStringLiteral("lbSettings"));
  lbSettings->setSelectionMode(QAbstractItemView::SingleSelection);
  lbSettings->setFocusPolicy(Qt::NoFocus);

  // The values the controls carry until the stored settings are shown.
  SbCsWidth = SettingSpinBox(QStringLiteral("SbCsWidth"), 2, this);
  SbCsHeight = SettingSpinBox(QStringLiteral("SbCsHeight"), 2, this);
  // A fabric count gives sizes such as 1.81 mm.
  for (QDoubleSpinBox* spin : {SbCsWidth, SbCsHeight}) spin->setDecimals(2);
  fabricCount_ = new FabricCountChoice(this);
  SbThThik = SettingSpinBox(QStringLiteral("SbThThik"), 0.5, this);
  SwitchLikeCross = NamedSwitch(QStringLiteral("SwitchLikeCross"), this);
  SwitchBackStitches = NamedSwitch(QStringLiteral("SwitchBackStitches"), this);
  // These labels are reached later only through settingSpins_, which is why they are kept in
  // locals.
  auto* LabelCsWidthProblem = ProblemLabel(QStringLiteral("LabelCsWidthProblem"), this);
  auto* LabelCsHeightProblem = ProblemLabel(QStringLiteral("LabelCsHeightProblem"), this);
  auto* LabelThThikProblem = ProblemLabel(QStringLiteral("LabelThThikProblem"), this);
  // Each entry joins a box to its field in SettingsProblem, its getter and setter on
  // TTargetSettings, and its problem label.
  settingSpins_ = {
      {SbCsWidth, SettingsField::CrossWidth, &TTargetSettings::WidthOfCrosses,
       &TTargetSettings::SetWidthOfCrosses, LabelCsWidthProblem},
      {SbCsHeight, SettingsField::CrossHeight, &TTargetSettings::HeightOfCrosses,
       &TTargetSettings::SetHeightOfCrosses, LabelCsHeightProblem},
      {SbThThik, SettingsField::ThreadThickness, &TTargetSettings::ThreadThik,
       &TTargetSettings::SetThreadThik, LabelThThikProblem},
  };

  // The title and the controls on the first line, each problem on a line of its own below the controls.
  const auto addRow = [this](const char* name, const char* text, QList<QWidget*> controls, bool selectable,
                             QList<QLabel*> problems = {}) {
    // The row is created without a parent; setItemWidget gives it to the list's viewport.
    auto* row = new QWidget;
    row->setObjectName(QString::fromLatin1(name));
    auto* layout = new QGridLayout(row);
    layout->setContentsMargins(14, 6, 14, 6);
    layout->setVerticalSpacing(2);
    auto* label = new QLabel(QString::fromLatin1(text), row);
    label->setMinimumWidth(240);
    layout->addWidget(label, 0, 0);
    int column = 1;
    for (QWidget* control : controls) layout->addWidget(control, 0, column++);
    // The stretch in the column after the last control keeps the controls packed to the left.
    layout->setColumnStretch(column, 1);
    // rowCount grows with each label added, so each problem gets a grid row of its own below the
    // controls, spanning from column 1 to the last column.
    for (QLabel* problem : problems) layout->addWidget(problem, layout->rowCount(), 1, 1, -1);
    auto* item = new QListWidgetItem(lbSettings);
    if (!selectable) item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    // A starting height only; FitSettingsRows replaces it with the height the row needs.
    item->setSizeHint(QSize(0, SettingsRowHeight));
    lbSettings->setItemWidget(item, row);
  };
  addRow("lbiCrossSize", "Cross Stitch Size",
         {SbCsWidth, new QLabel(QStringLiteral("X")), SbCsHeight, fabricCount_}, false,
         {LabelCsWidthProblem, LabelCsHeightProblem});
  addRow("LbiThread", "Machine Thread Thickness", {SbThThik}, false, {LabelThThikProblem});
  // The switch alone does not say which of the two it stands for.
  auto* stitchShape = new QLabel(QStringLiteral("Rectangle"), this);
  stitchShape->setObjectName(QStringLiteral("stitchShape"));
  connect(SwitchLikeCross, &ToggleSwitch::toggled, stitchShape, [stitchShape](bool cross) {
    stitchShape->setText(cross ? QStringLiteral("Cross") : QStringLiteral("Rectangle"));
  });
  addRow("LbiStitchLike", "Stitch like Cross/Rectangle", {SwitchLikeCross, stitchShape}, true);
  addRow("LbiStitchKinds", "Write Backstitches", {SwitchBackStitches}, true);
  hoopChoice_ = new HoopChoice(this);
  hoopChoice_->setObjectName(QStringLiteral("hoopChoice"));
  SwitchRotate = NamedSwitch(QStringLiteral("SwitchRotate"), this);
  SwitchMarks = NamedSwitch(QStringLiteral("SwitchMarks"), this);
  addRow("LbiHoop", "Hoop", {hoopChoice_}, false);
  addRow("LbiRotate", "Turn the design to fit the hoop", {SwitchRotate}, true);
  addRow("LbiMarks", "Alignment marks on split parts", {SwitchMarks}, true);
  // The list never scrolls on its own, because FitSettingsRows makes it tall enough for every row.
  lbSettings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Resizes of the viewport reach eventFilter, which refits the rows to the new width.
  lbSettings->viewport()->installEventFilter(this);
  lbSettings->setMaximumWidth(820);
  FitSettingsRows();
}

void SettingsPage::ConnectEdits() {
  // Both boxes are set to the chosen size, and each emits valueChanged, so a single choice sends
  // two edits.
  connect(fabricCount_, &FabricCountChoice::sizeChosen, this, [this](double size) {
    SbCsWidth->setValue(size);
    SbCsHeight->setValue(size);
  });
  for (const SettingSpin& setting : settingSpins_) {
    // The setter receives the box's double narrowed to float.
    connect(setting.spin, &QDoubleSpinBox::valueChanged, this, [this, set = setting.set](double value) {
      Edit([set, value](ConversionOptions& options) { (options.settings.*set)(static_cast<float>(value)); });
    });
  }
  const std::pair<ToggleSwitch*, void (TTargetSettings::*)(bool)> switches[] = {
      {SwitchLikeCross, &TTargetSettings::SetStitchLikeCross},
      {SwitchBackStitches, &TTargetSettings::SetWriteBackStitches}};
  for (const auto& [toggle, set] : switches) {
    connect(toggle, &ToggleSwitch::toggled, this, [this, set = set](bool on) {
      Edit([set, on](ConversionOptions& options) { (options.settings.*set)(on); });
    });
  }
  // The hoop is read when the signal fires and captured by value in the change.
  connect(hoopChoice_, &HoopChoice::changed, this, [this] {
    Edit([hoop = hoopChoice_->SelectedHoop()](ConversionOptions& options) { options.hoop.hoop = hoop; });
  });
  connect(SwitchRotate, &ToggleSwitch::toggled, this,
          [this](bool on) { Edit([on](ConversionOptions& options) { options.hoop.rotate = on; }); });
  connect(SwitchMarks, &ToggleSwitch::toggled, this,
          [this](bool on) { Edit([on](ConversionOptions& options) { options.hoop.marks = on; }); });
  connect(sewingGroup_, &SewingGroup::changed, this, [this] {
    Edit([sewing = sewingGroup_->Options()](ConversionOptions& options) { options.sewing = sewing; });
  });
}

void SettingsPage::Edit(const OptionsChange& change) {
  // Changes made while filling_ is set are dropped, so showing the stored options does not send
  // them back as edits.
  if (!filling_) emit edited(change);
}

void SettingsPage::ShowOptions(const ConversionOptions& options) {
  // A box shows its value rounded to one decimal; the settings keep theirs until the user edits it.
  filling_ = true;
  // Each box reads its setting through the getter's member pointer in the table.
  for (const SettingSpin& setting : settingSpins_) setting.spin->setValue((options.settings.*setting.get)());
  SwitchBackStitches->setChecked(options.settings.WriteBackStitches());
  SwitchLikeCross->setChecked(options.settings.StitchLikeCross());
  hoopChoice_->ShowHoop(options.hoop.hoop);
  SwitchRotate->setChecked(options.hoop.rotate);
  SwitchMarks->setChecked(options.hoop.marks);
  filling_ = false;
}

void SettingsPage::ShowProblems(const TTargetSettings* settings,
                                const std::vector<SettingsProblem>& problems) {
  for (const SettingSpin& setting : settingSpins_) {
    // Only the first problem found for a field is shown, so a field with several problems shows
    // one message.
    const auto found = std::ranges::find(problems, setting.field, &SettingsProblem::field);
    const bool shown = found != problems.end();
    setting.problem->setText(shown ? QString::fromStdString(found->message) : QString());
    setting.problem->setVisible(shown);
  }
  if (settings) {
    // With no settings, the fabric count and the sewing group keep what they showed before.
    fabricCount_->ShowSize(settings->WidthOfCrosses(), settings->HeightOfCrosses());
    // Names a stitch style whose stitches would be too short at the cross size.
    sewingGroup_->ShowCellSize(*settings);
  }
  // Showing or hiding problem texts changes the heights the rows need.
  FitSettingsRows();
}

void SettingsPage::ShowLongStitches(const std::optional<std::string>& warning) {
  // An empty optional clears the text and hides the label.
  LabelLongStitches->setText(QString::fromStdString(warning.value_or(std::string())));
  LabelLongStitches->setVisible(warning.has_value());
}

void SettingsPage::ShowSaveProblem(const std::optional<std::string>& problem) {
  LabelSaveProblem->setText(QString::fromStdString(problem.value_or(std::string())));
  LabelSaveProblem->setVisible(problem.has_value());
}

void SettingsPage::FitSettingsRows() {
  // The viewport's width is passed to heightForWidth, so rows with word-wrapped problems measure
  // their wrapped height.
  const int width = lbSettings->viewport()->width();
  int total = 0;
  for (int i = 0; i < lbSettings->count(); ++i) {
    QListWidgetItem* item = lbSettings->item(i);
    const QWidget* row = lbSettings->itemWidget(item);
    const int needed = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    // For example, a row that needs 70 pixels gets 70, while one that needs 40 keeps the minimum
    // of 52.
    const int height = std::max(SettingsRowHeight, needed);
    item->setSizeHint(QSize(0, height));
    total += height;
  }
  // The height is the sum of the rows plus the frame at top and bottom; seven rows of 52 with a
  // 1-pixel frame give 366.
  lbSettings->setFixedHeight(total + 2 * lbSettings->frameWidth());
}

bool SettingsPage::eventFilter(QObject* watched, QEvent* event) {
  // Narrower rows wrap their problems onto more lines.
  if (watched == lbSettings->viewport() && event->type() == QEvent::Resize) FitSettingsRows();
  return QWidget::eventFilter(watched, event);
}

}  // namespace moraveen
