#include "window/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "design/TStitch.h"
#include "formats/FormatTable.h"
#include "output/WriteEmbFile.h"
#include "pictures/SymbolGlyphs.h"
#include "pictures/ThreadSheet.h"
#include "window/AboutPage.h"
#include "window/Artwork.h"
#include "window/BusyCursor.h"
#include "window/ColorGrid.h"
#include "window/ConvertChoice.h"
#include "window/ConvertStatus.h"
#include "window/DropOpen.h"
#include "window/EmbroideryFiles.h"
#include "window/FabricCountChoice.h"
#include "window/FitImage.h"
#include "window/HelpPage.h"
#include "window/HoopChoice.h"
#include "window/NavigationPane.h"
#include "window/OffThread.h"
#include "window/PageParts.h"
#include "window/RecentFiles.h"
#include "window/SewingGroup.h"
#include "window/Shortcuts.h"
#include "window/StitchView.h"
#include "window/ToggleSwitch.h"
#include "window/WindowGeometry.h"

// Resources of a static library are linked only when something refers to them.
static void InitResources() { Q_INIT_RESOURCE(moraveen); }

namespace moraveen {

namespace {

constexpr int InfoBarHeight = 29;
constexpr int GridWidth = 206;
constexpr int SettingsRowHeight = 52;

const char* WindowStyle = R"(
  #pnlControls, .PageHeader { background: #eef0f4; border-bottom: 1px solid #d5d9e0; }
  .PageHeader { font-size: 20px; font-weight: bold; color: #262a33; padding-left: 16px; }
  #pnlControls QPushButton { min-height: 32px; font-size: 14px; }
  #Panel1 { background: #eef0f4; border-top: 1px solid #d5d9e0; }
  #Panel1 QLabel { color: #3c4250; }
  #convertStatus { background: #e6f2e8; border-top: 1px solid #c4dfc9; }
  #lbSettings { border: 1px solid #d5d9e0; }
  .SettingProblem { color: #c62828; font-size: 12px; }
)";

QDoubleSpinBox* SettingSpinBox(const QString& name, double initial, QWidget* parent) {
  auto* spin = new QDoubleSpinBox(parent);
  spin->setObjectName(name);
  spin->setDecimals(1);
  spin->setSingleStep(0.1);
  spin->setRange(0, 100);
  spin->setValue(initial);
  spin->setSuffix(QStringLiteral(" mm"));
  spin->setMinimumWidth(90);
  return spin;
}

// Why converting the design would stitch nothing; empty when it stitches something.
std::string NothingToStitch(const TStitch& design, const TTargetSettings& settings) {
  const StitchCounts counts = CountedStitches(design);
  if (counts.full > 0 || (counts.back > 0 && settings.WriteBackStitches())) return {};
  if (counts.back > 0) return "it has only back stitches, and Write Backstitches is off in the settings.";
  return "none of its cells holds a full stitch.";
}

}  // namespace

TFMain::TFMain(MainFormEnvironment environment, QWidget* parent)
    : QWidget(parent),
      dialogs_(environment.dialogs ? environment.dialogs : std::make_shared<QtDialogs>(this)),
      showFolder_(std::move(environment.showFolder)),
      store_(*this, environment.appDataFolder.value_or(DefaultAppDataFolder())),
      options_(OptionsFileName(store_.AppDataFolder())),
      conversionOptions_(store_, options_),
      session_(environment.libraryFolders.value_or(DefaultLibraryFolders()), *this, &pictures_,
               QtGlyphRenderer()) {
  InitResources();
  setObjectName(QStringLiteral("FMain"));
  OpenDialogCsd.filters = OpenDialogFilters();
  OpenDialogCsd.initialFolder = LastOpenFolder(options_);
  for (const EmbFormat& format : EmbFormats()) SaveDialog1.filters.emplace_back(format.filter);
  SaveDialog1.selectedFilter = 0;
  SaveDialog1.defaultSuffix = EmbFormats().front().extension.substr(1);

  sewing_ = new BackgroundSewing(this);
  connect(sewing_, &BackgroundSewing::done, this, &TFMain::ShowSewing);
  CreateControls();
  pictures_.onShow = [this](const QImage& preview) { Image->SetImage(preview); };
  ConnectHandlers();
  UpdateCommands();
  resize(ClientWidth, ClientHeight);
  if (!RestoreWindowGeometry(*this, options_)) CenterOnScreen();
  KeepOnScreen();
  setAcceptDrops(true);
  FormCreate();
}

TFMain::~TFMain() { FormDestroy(); }

// ---- Controls -------------------------------------------------------------------------------

void TFMain::CreateControls() {
  setStyleSheet(QString::fromLatin1(WindowStyle));
  setMinimumSize(MinimumWidth, MinimumHeight);

  TabControl1 = new QStackedWidget(this);
  TabControl1->setObjectName(QStringLiteral("TabControl1"));
  auto* layout = new QHBoxLayout(this);
  // The pane's collapsed strip sits left of the pages; opened, it lies over them.
  layout->setContentsMargins(NavigationPane::CollapsedWidth, 0, 0, 0);
  layout->addWidget(TabControl1);

  tabImage = CreateDesignPage();
  TabSettings = CreateSettingsPage();
  tabHelp = new HelpPage;
  tabAbout = new AboutPage;
  for (QWidget* page : std::initializer_list<QWidget*>{tabImage, TabSettings, tabHelp, tabAbout})
    TabControl1->addWidget(page);

  CreateNavigationPane();
  AddShortcuts();
}

QWidget* TFMain::CreateDesignPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabImage"));

  OpenDesign = new QAction(QStringLiteral("Open"), this);
  OpenDesign->setObjectName(QStringLiteral("OpenDesign"));
  OpenDesign->setShortcut(QKeySequence::Open);
  addAction(OpenDesign);

  pnlControls = new QFrame(page);
  pnlControls->setObjectName(QStringLiteral("pnlControls"));
  pnlControls->setFixedHeight(ButtonBarHeight);
  btnOpen = new QPushButton(OpenDesign->text(), pnlControls);
  btnOpen->setObjectName(QStringLiteral("btnOpen"));
  btnOpen->setFixedWidth(105);
  btnOpen->setToolTip(ShortcutTip(QStringLiteral("Open a design"), OpenDesign->shortcut()));
  btnRecent = new QPushButton(QStringLiteral("Recent"), pnlControls);
  btnRecent->setObjectName(QStringLiteral("btnRecent"));
  btnRecent->setToolTip(QStringLiteral("Open one of the last designs"));
  recentMenu = new QMenu(btnRecent);
  recentMenu->setObjectName(QStringLiteral("recentMenu"));
  btnRecent->setMenu(recentMenu);
  btnConvert = new QPushButton(QStringLiteral("Convert"), pnlControls);
  btnConvert->setObjectName(QStringLiteral("btnConvert"));
  btnConvert->setFixedWidth(129);
  btnSplit = new QPushButton(QStringLiteral("Split into hoopings…"), pnlControls);
  btnSplit->setObjectName(QStringLiteral("btnSplit"));
  btnSplit->setToolTip(
      QStringLiteral("Write the design as parts that each fit the hoop, with marks to line them up"));
  btnThreadSheet = new QPushButton(QStringLiteral("Thread sheet…"), pnlControls);
  btnThreadSheet->setObjectName(QStringLiteral("btnThreadSheet"));
  btnThreadSheet->setToolTip(
      QStringLiteral("Save the colour stops and threads as a PDF to take to the machine"));
  ThreadSheetDialog.filters = {"PDF document (*.pdf)"};
  ThreadSheetDialog.defaultSuffix = "pdf";
  btnChart = new QPushButton(QStringLiteral("Chart"), pnlControls);
  btnChart->setObjectName(QStringLiteral("btnChart"));
  btnStitches = new QPushButton(QStringLiteral("Stitches"), pnlControls);
  btnStitches->setObjectName(QStringLiteral("btnStitches"));
  auto* views = new QButtonGroup(pnlControls);
  for (QPushButton* view : {btnChart, btnStitches}) {
    view->setCheckable(true);
    views->addButton(view);
  }
  btnChart->setChecked(true);
  auto* buttons = new QHBoxLayout(pnlControls);
  buttons->setContentsMargins(12, 0, 12, 0);
  buttons->addWidget(btnOpen);
  buttons->addWidget(btnRecent);
  buttons->addWidget(btnConvert);
  buttons->addWidget(btnSplit);
  buttons->addWidget(btnThreadSheet);
  buttons->addStretch(1);
  buttons->addWidget(btnChart);
  buttons->addWidget(btnStitches);

  Image = new FitImage(page);
  Image->setObjectName(QStringLiteral("Image"));
  stitchView_ = new StitchView(
      [this] {
        if (!openedEmbroidery_.empty()) {
          Sewing file = openedFileSewing_;
          file.threadWidthMm = ThreadWidthMm();
          return file;
        }
        if (const SewnDesign* sewn = sewing_->Sewn())
          return SewingOf(*sewn, *session_.CurrentDesignFile(), ThreadWidthMm());
        if (!sewing_->Problem().isEmpty()) throw Error(sewing_->Problem().toStdString());
        Sewing none;
        none.underWay = sewing_->Busy();
        return none;
      },
      page);
  stitchView_->setObjectName(QStringLiteral("stitchView"));
  designViews_ = new QStackedWidget(page);
  designViews_->addWidget(Image);
  designViews_->addWidget(stitchView_);

  Grid1 = new QTableWidget(0, 3, page);
  Grid1->setObjectName(QStringLiteral("Grid1"));
  Grid1->setFixedWidth(GridWidth);
  Column1 = new QTableWidgetItem(QStringLiteral("Colors"));
  StringColumn1 = new QTableWidgetItem(QStringLiteral("Name"));
  StringColumn2 = new QTableWidgetItem(QStringLiteral("Count"));
  Grid1->setHorizontalHeaderItem(0, Column1);
  Grid1->setHorizontalHeaderItem(1, StringColumn1);
  Grid1->setHorizontalHeaderItem(2, StringColumn2);
  Grid1->setColumnWidth(0, 52);
  Grid1->setColumnWidth(1, 70);
  Grid1->setColumnWidth(2, 51);
  Grid1->horizontalHeader()->setSectionsMovable(true);
  Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Grid1->horizontalHeader()->setHighlightSections(false);
  Grid1->verticalHeader()->hide();
  Grid1->verticalHeader()->setDefaultSectionSize(24);
  Grid1->setShowGrid(true);
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid1->setSelectionMode(QAbstractItemView::NoSelection);
  Grid1->setFocusPolicy(Qt::NoFocus);
  Grid1->setItemDelegate(new ColorGridDelegate(
      *Grid1->horizontalHeader(),
      [this] {
        const TStitch* design = session_.CurrentDesign();
        return ColorGridData{session_.ColorSymbolList(), design ? design->Colors.get() : nullptr,
                             [this](TAlphaColor color) { return LeftOutReason(color); }};
      },
      Grid1));

  convertStatus_ = new ConvertStatus(showFolder_, page);
  if (!options_.Problem().empty()) convertStatus_->ShowNote(QString::fromStdString(options_.Problem()));
  Panel1 = new QFrame(page);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(InfoBarHeight);
  LabelColor = NamedLabel(QStringLiteral("LabelColor"), QString(), Panel1);
  LabelColorCount = NamedLabel(QStringLiteral("LabelColorCount"), QString(), Panel1);
  LabelWidth = NamedLabel(QStringLiteral("LabelWidth"), QString(), Panel1);
  LabelHeight = NamedLabel(QStringLiteral("LabelHeight"), QString(), Panel1);
  LabelHoopFit = NamedLabel(QStringLiteral("LabelHoopFit"), QString(), Panel1);
  auto* info = new QHBoxLayout(Panel1);
  info->setContentsMargins(12, 0, 12, 0);
  info->setSpacing(6);
  const auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), Panel1); };
  info->addWidget(caption("Palette"));
  info->addWidget(LabelColor);
  info->addSpacing(18);
  info->addWidget(caption("Colors Used"));
  info->addWidget(LabelColorCount);
  info->addSpacing(18);
  info->addWidget(caption("Size"));
  info->addWidget(LabelWidth);
  info->addWidget(caption("  x "));
  info->addWidget(LabelHeight);
  info->addSpacing(18);
  info->addWidget(LabelHoopFit);
  info->addStretch(1);
  for (QLabel* value : {LabelColor, LabelColorCount, LabelWidth, LabelHeight}) {
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
  }

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addWidget(designViews_, 1);
  middle->addWidget(Grid1);

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlControls);
  layout->addLayout(middle, 1);
  layout->addWidget(convertStatus_);
  layout->addWidget(Panel1);
  return page;
}

QWidget* TFMain::CreateSettingsPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSettings"));

  lbSettings = new QListWidget(page);
  lbSettings->setObjectName(QStringLiteral("lbSettings"));
  lbSettings->setSelectionMode(QAbstractItemView::SingleSelection);
  lbSettings->setFocusPolicy(Qt::NoFocus);

  // The values the controls carry until the stored settings are shown.
  SbCsWidth = SettingSpinBox(QStringLiteral("SbCsWidth"), 2, page);
  SbCsHeight = SettingSpinBox(QStringLiteral("SbCsHeight"), 2, page);
  // A fabric count gives sizes such as 1.81 mm.
  for (QDoubleSpinBox* spin : {SbCsWidth, SbCsHeight}) spin->setDecimals(2);
  fabricCount_ = new FabricCountChoice(page);
  SbThThik = SettingSpinBox(QStringLiteral("SbThThik"), 0.5, page);
  SwitchLikeCross = new ToggleSwitch(page);
  SwitchLikeCross->setObjectName(QStringLiteral("SwitchLikeCross"));
  SwitchBackStitches = new ToggleSwitch(page);
  SwitchBackStitches->setObjectName(QStringLiteral("SwitchBackStitches"));
  auto* LabelCsWidthProblem = ProblemLabel(QStringLiteral("LabelCsWidthProblem"), page);
  auto* LabelCsHeightProblem = ProblemLabel(QStringLiteral("LabelCsHeightProblem"), page);
  auto* LabelThThikProblem = ProblemLabel(QStringLiteral("LabelThThikProblem"), page);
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
    layout->setColumnStretch(column, 1);
    for (QLabel* problem : problems) layout->addWidget(problem, layout->rowCount(), 1, 1, -1);
    auto* item = new QListWidgetItem(lbSettings);
    if (!selectable) item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    item->setSizeHint(QSize(0, SettingsRowHeight));
    lbSettings->setItemWidget(item, row);
  };
  addRow("lbiCrossSize", "Cross Stitch Size",
         {SbCsWidth, new QLabel(QStringLiteral("X")), SbCsHeight, fabricCount_}, false,
         {LabelCsWidthProblem, LabelCsHeightProblem});
  addRow("LbiThread", "Machine Thread Thickness", {SbThThik}, false, {LabelThThikProblem});
  // The switch alone does not say which of the two it stands for.
  auto* stitchShape = new QLabel(QStringLiteral("Rectangle"), page);
  stitchShape->setObjectName(QStringLiteral("stitchShape"));
  connect(SwitchLikeCross, &ToggleSwitch::toggled, stitchShape, [stitchShape](bool cross) {
    stitchShape->setText(cross ? QStringLiteral("Cross") : QStringLiteral("Rectangle"));
  });
  addRow("LbiStitchLike", "Stitch like Cross/Rectangle", {SwitchLikeCross, stitchShape}, true);
  addRow("LbiStitchKinds", "Write Backstitches", {SwitchBackStitches}, true);
  hoopChoice_ = new HoopChoice(page);
  hoopChoice_->setObjectName(QStringLiteral("hoopChoice"));
  SwitchRotate = new ToggleSwitch(page);
  SwitchRotate->setObjectName(QStringLiteral("SwitchRotate"));
  SwitchMarks = new ToggleSwitch(page);
  SwitchMarks->setObjectName(QStringLiteral("SwitchMarks"));
  addRow("LbiHoop", "Hoop", {hoopChoice_}, false);
  addRow("LbiRotate", "Turn the design to fit the hoop", {SwitchRotate}, true);
  addRow("LbiMarks", "Alignment marks on split parts", {SwitchMarks}, true);
  lbSettings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbSettings->viewport()->installEventFilter(this);
  lbSettings->setMaximumWidth(820);
  FitSettingsRows();

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PageHeader(QStringLiteral("Settings"), page));
  // A window lower than the page scrolls it rather than squeezing its rows together.
  auto* scroller = new QScrollArea(page);
  scroller->setObjectName(QStringLiteral("settingsScroller"));
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroller);
  auto* body = new QVBoxLayout(content);
  body->setContentsMargins(16, 16, 16, 16);
  body->addWidget(lbSettings);
  LabelLongStitches = ProblemLabel(QStringLiteral("LabelLongStitches"), content);
  LabelLongStitches->setMaximumWidth(lbSettings->maximumWidth());
  body->addWidget(LabelLongStitches);
  sewingGroup_ = new SewingGroup(conversionOptions_.Value().sewing, page);
  sewingGroup_->setMaximumWidth(lbSettings->maximumWidth());
  connect(sewingGroup_, &SewingGroup::changed, this, [this] {
    EditOptions([this](ConversionOptions& options) { options.sewing = sewingGroup_->Options(); });
  });
  body->addWidget(sewingGroup_);
  body->addStretch(1);
  scroller->setWidget(content);
  layout->addWidget(scroller, 1);
  return page;
}

void TFMain::CreateNavigationPane() {
  MultiView1 = new NavigationPane(this);
  MultiView1->setObjectName(QStringLiteral("MultiView1"));
  const QColor iconColor(0xE8, 0xEA, 0xEF);
  sbDetails =
      MultiView1->AddButton(QStringLiteral("sbDetails"), QString(), PaneIcon(PaneGlyph::Menu, iconColor));
  sbDetails->setToolTip(QStringLiteral("Show or hide the names"));
  sbMonitor = MultiView1->AddButton(QStringLiteral("sbMonitor"), QStringLiteral("Home"),
                                    PaneIcon(PaneGlyph::Home, iconColor));
  MultiView1->AddStretch();
  SbSettings = MultiView1->AddButton(QStringLiteral("SbSettings"), QStringLiteral("Settings"),
                                     PaneIcon(PaneGlyph::Settings, iconColor));
  sbHelp = MultiView1->AddButton(QStringLiteral("sbHelp"), QStringLiteral("Help"),
                                 PaneIcon(PaneGlyph::Help, iconColor));
  sbAbout = MultiView1->AddButton(QStringLiteral("sbAbout"), QStringLiteral("About"),
                                  PaneIcon(PaneGlyph::About, iconColor));
  sbExit = MultiView1->AddButton(QStringLiteral("sbExit"), QStringLiteral("Exit"),
                                 PaneIcon(PaneGlyph::Exit, iconColor));
  MultiView1->SetMasterButton(sbDetails);

  // The page buttons show which page is up.
  auto* pages = new QButtonGroup(this);
  for (QPushButton* button : {sbMonitor, SbSettings, sbHelp, sbAbout}) {
    button->setCheckable(true);
    pages->addButton(button);
  }
}

void TFMain::AddShortcuts() {
  AddButtonShortcut(*this, *btnConvert, QKeySequence(Qt::CTRL | Qt::Key_E),
                    QStringLiteral("Write the open design as an embroidery file"));
  AddButtonShortcut(*this, *SbSettings, QKeySequence(Qt::CTRL | Qt::Key_Comma), QStringLiteral("Settings"));
  AddButtonShortcut(*this, *sbHelp, QKeySequence(Qt::Key_F1), QStringLiteral("Help"));
  AddButtonShortcut(*this, *sbExit, QKeySequence(Qt::CTRL | Qt::Key_Q), QStringLiteral("Exit"));
}

void TFMain::ConnectHandlers() {
  connect(OpenDesign, &QAction::triggered, this, &TFMain::OpenDesignExecute);
  connect(btnOpen, &QPushButton::clicked, OpenDesign, &QAction::trigger);
  connect(recentMenu, &QMenu::aboutToShow, this, [this] {
    FillRecentMenu(*recentMenu, RecentFiles(options_),
                   [this](const std::string& file) { OpenDesignFile(file); });
  });
  connect(btnConvert, &QPushButton::clicked, this, &TFMain::btnConvertClick);
  connect(btnSplit, &QPushButton::clicked, this, [this] { RunCommand([this] { SplitDesign(); }); });
  connect(btnThreadSheet, &QPushButton::clicked, this, [this] { RunCommand([this] { SaveThreadSheet(); }); });
  connect(btnChart, &QPushButton::toggled, this, [this](bool on) {
    designViews_->setCurrentWidget(on ? static_cast<QWidget*>(Image) : stitchView_);
  });

  connect(sbMonitor, &QPushButton::clicked, this, [this] { ShowPage(tabImage); });
  connect(SbSettings, &QPushButton::clicked, this, [this] { ShowPage(TabSettings); });
  connect(sbHelp, &QPushButton::clicked, this, [this] { ShowPage(tabHelp); });
  connect(sbAbout, &QPushButton::clicked, this, [this] { ShowPage(tabAbout); });
  connect(sbExit, &QPushButton::clicked, this, &QWidget::close);
  connect(TabControl1, &QStackedWidget::currentChanged, this, [this](int index) {
    QPushButton* const buttons[] = {sbMonitor, SbSettings, sbHelp, sbAbout};
    if (index >= 0 && index < 4) buttons[index]->setChecked(true);
  });

  connect(fabricCount_, &FabricCountChoice::sizeChosen, this, [this](double size) {
    SbCsWidth->setValue(size);
    SbCsHeight->setValue(size);
  });
  for (const SettingSpin& setting : settingSpins_) {
    connect(setting.spin, &QDoubleSpinBox::valueChanged, this, [this, set = setting.set](double value) {
      EditOptions([&](ConversionOptions& options) { (options.settings.*set)(static_cast<float>(value)); });
    });
  }
  const std::pair<ToggleSwitch*, void (TTargetSettings::*)(bool)> switches[] = {
      {SwitchLikeCross, &TTargetSettings::SetStitchLikeCross},
      {SwitchBackStitches, &TTargetSettings::SetWriteBackStitches}};
  for (const auto& [toggle, set] : switches) {
    connect(toggle, &ToggleSwitch::toggled, this, [this, set = set](bool on) {
      EditOptions([&](ConversionOptions& options) { (options.settings.*set)(on); });
    });
  }
  connect(hoopChoice_, &HoopChoice::changed, this, [this] {
    EditOptions([this](ConversionOptions& options) { options.hoop.hoop = hoopChoice_->SelectedHoop(); });
  });
  connect(SwitchRotate, &ToggleSwitch::toggled, this,
          [this](bool on) { EditOptions([on](ConversionOptions& options) { options.hoop.rotate = on; }); });
  connect(SwitchMarks, &ToggleSwitch::toggled, this,
          [this](bool on) { EditOptions([on](ConversionOptions& options) { options.hoop.marks = on; }); });
}

void TFMain::KeepOnScreen() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  setMinimumSize(minimumSize().boundedTo(available.size()));
  setGeometry(KeptOnScreen(geometry(), available));
}

void TFMain::CenterOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  QRect frame(QPoint(), size());
  frame.moveCenter(available.center());
  move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
}

// ---- Life cycle -----------------------------------------------------------------------------

void TFMain::FormCreate() {
  bool started = false;
  RunCommand([&] { started = store_.Start(); });
  if (!started) {
    // The user has been told; nothing of this run may reach the settings file.
    store_.Release();
    closeRequested_ = true;
    return;
  }
  ShowSettings();
  TabControl1->setCurrentWidget(tabImage);
  sbMonitor->setChecked(true);
}

void TFMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show; a window restored from the task bar keeps what it shows.
  if (!formShown_ && !event->spontaneous()) {
    formShown_ = true;
    FormShow();
  }
}

void TFMain::FormShow() {
  Grid1->hide();
  Panel1->hide();
}

void TFMain::closeEvent(QCloseEvent* event) {
  // A file being written finishes first; the window closes after it.
  if (working_) {
    event->ignore();
    QTimer::singleShot(100, this, &QWidget::close);
    return;
  }
  FormClose();
  event->accept();
}

void TFMain::FormClose() { SaveAndRelease(); }

void TFMain::FormDestroy() {
  // Normally a no-op by now; a destructor must not throw whatever happens.
  try {
    SaveAndRelease();
  } catch (...) {
  }
}

void TFMain::SaveAndRelease() {
  // A settings file that cannot be written loses this run's values but must not keep the window
  // from closing.
  RunCommand([this] { store_.SaveSettings(); });
  SaveOptions();
  store_.Release();
  session_.Release();
  UpdateCommands();
}

void TFMain::SaveOptions() {
  // A run whose settings store never started writes nothing.
  if (!store_.TargetSettings()) return;
  StoreWindowGeometry(*this, options_);
  RunCommand([this] { options_.Save(); });
}

void TFMain::CloseMainWindow() {
  closeRequested_ = true;
  if (isVisible()) close();
}

// ---- Commands -------------------------------------------------------------------------------

void TFMain::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowMessage(error.what());
  } catch (...) {
    ShowMessage("The command failed for an unknown reason.");
  }
}

void TFMain::OpenDesignExecute() {
  std::optional<std::string> fileName;
  RunCommand([&] { fileName = dialogs_->AskOpenFileName(OpenDialogCsd); });
  if (fileName) OpenDesignFile(*fileName);
}

void TFMain::OpenDesignFile(const std::string& fileName) {
  // A request from another start or a drop while a file is written waits for it.
  if (working_) {
    QTimer::singleShot(100, this, [this, fileName] { OpenDesignFile(fileName); });
    return;
  }
  RunCommand([&] {
    BusyCursor busy;
    if (IsEmbroideryFile(fileName)) {
      ShowEmbroideryFile(fileName);
    } else {
      session_.OpenDesignFile(fileName, OpenDialogCsd.initialFolder);
      openedEmbroidery_.clear();
      openedFileSewing_ = {};
      btnChart->setEnabled(true);
    }

    RememberOpenedDesign(options_, fileName);
    OpenDialogCsd.initialFolder = LastOpenFolder(options_);
    ShowOpenWarnings();
  });
  Grid1->viewport()->update();
  UpdateCommands();
  SewAgain();
}

QString TFMain::LeftOutReason(TAlphaColor color) {
  const SewnDesign* sewn = sewing_->Sewn();
  const xkvFile* design = session_.CurrentDesignFile();
  const TTargetSettings* settings = store_.TargetSettings();
  if (!sewn || !design || !settings) return {};
  const auto same = [color](TAlphaColor other) { return (other & 0xFFFFFFu) == (color & 0xFFFFFFu); };
  if (std::ranges::any_of(sewn->report.stops, same, &SewingStop::designColor)) return {};
  if (!settings->WriteBackStitches() && std::ranges::any_of(design->BackStitches, same, &TBackStitch::Color))
    return QStringLiteral("its back stitches are left out (Write Backstitches is off)");
  if (!conversionOptions_.Value().sewing.allStitches)
    return QStringLiteral(
        "its quarter stitches, knots or rhodes are sewn only with \"Sew quarter stitches, "
        "knots and rhodes\"");
  return {};
}

void TFMain::ShowOpenWarnings() {
  const DesignWarnings& warnings = openedEmbroidery_.empty() ? session_.Warnings() : DesignWarnings{};
  if (warnings.empty()) {
    convertStatus_->hide();
    return;
  }
  QStringList lines;
  for (const std::string& warning : warnings) {
    lines << QString::fromStdString(warning);
    std::cerr << "moraveen: warning: " << warning << '\n';
  }
  convertStatus_->ShowNote(lines.join(QLatin1Char('\n')));
}

void TFMain::BringForward(const std::string& fileName) {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  if (!fileName.empty()) OpenDesignFile(fileName);
}

void TFMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData() && !DroppedDesign(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TFMain::dropEvent(QDropEvent* event) {
  const QString design = event->mimeData() ? DroppedDesign(*event->mimeData()) : QString();
  if (design.isEmpty()) return;
  event->acceptProposedAction();
  OpenDesignFile(design.toStdString());
}

void TFMain::UpdateCommands() {
  const bool open = !working_ && (session_.CurrentDesign() != nullptr || !openedEmbroidery_.empty());
  btnConvert->setEnabled(open);
  btnThreadSheet->setEnabled(open);
  // Splitting needs the design's cells.
  btnSplit->setEnabled(!working_ && session_.CurrentDesign() != nullptr);
}

void TFMain::btnConvertClick() {
  RunCommand([this] { ConvertDesign(); });
}

std::string TFMain::ConvertRefusal() {
  const TStitch* design = session_.CurrentDesign();
  const TTargetSettings* settings = store_.TargetSettings();
  if (!design || !settings) return "There is no design to convert: open a design first.";
  const std::vector<SettingsProblem> problems = SettingsProblems(*settings);
  if (!problems.empty()) {
    std::string text = "Nothing was converted: the settings need a change first.";
    for (const SettingsProblem& problem : problems) text += "\r\n" + problem.message;
    return text;
  }
  const std::string nothing = NothingToStitch(*design, *settings);
  if (nothing.empty()) return {};
  return PathToUtf8(PathFromUtf8(design->filename()).filename()) + " has nothing to stitch: " + nothing;
}

std::optional<std::string> TFMain::AskEmbroideryFileName() {
  // Refused before the save dialog: the user should not pick a file that will not be written.
  if (const std::string refusal = ConvertRefusal(); !refusal.empty()) {
    ShowMessage(refusal);
    return std::nullopt;
  }
  PrepareConvertDialog(SaveDialog1, options_, PathFromUtf8(session_.CurrentDesign()->filename()));
  std::optional<std::string> fileName = dialogs_->AskSaveFileName(SaveDialog1);
  if (fileName && !CreateWriterForFile(*fileName)) {
    ShowMessage(NothingWrittenMessage(*fileName));
    return std::nullopt;
  }
  return fileName;
}

void TFMain::ConvertDesign() {
  if (!openedEmbroidery_.empty()) {
    ConvertEmbroideryFile();
    return;
  }
  const std::optional<std::string> fileName = AskEmbroideryFileName();
  if (!fileName) return;
  RefuseToOverwriteInput(PathFromUtf8(*fileName), PathFromUtf8(session_.OpenedFileName()));
  const std::vector<HoopedFile> files = EncodeAndSave(*fileName, false);
  const HoopedFile& file = files.front();
  RememberConvertOutput(options_, PathFromUtf8(*fileName));
  SewAgain();  // the fit and the report now name the format written
  convertStatus_->ShowWritten(PathFromUtf8(*fileName), file.summary);
  // One box for all that the user should know of the file written.
  std::string warnings;
  if (!file.fit.fits) {
    warnings = *fileName + " was written, but the design is " + MillimetreText(file.WidthMm()) + " x " +
               MillimetreText(file.HeightMm()) + " mm and " + FitText(file.fit) +
               ".\r\nSplit into hoopings… writes parts that each fit it.";
  }
  if (const auto warning = LongStitchWarning(file.summary.longestStitch / 10)) {
    warnings += (warnings.empty() ? *fileName + " was written.\r\n" : std::string("\r\n")) + *warning;
  }
  if (!warnings.empty()) ShowMessage(warnings);
}

void TFMain::SplitDesign() {
  const std::optional<std::string> fileName = AskEmbroideryFileName();
  if (!fileName) return;
  const std::vector<HoopedFile> files = EncodeAndSave(*fileName, true);
  RememberConvertOutput(options_, PathFromUtf8(*fileName));
  SewAgain();
  std::string text = "Wrote " + std::to_string(files.size()) + (files.size() == 1 ? " part" : " parts") +
                     " for the " + HoopText(files.front().fit.hoop) + " hoop:";
  constexpr std::size_t kListed = 12;
  for (std::size_t k = 0; k < files.size() && k < kListed; ++k) {
    text += "\r\n" + PathToUtf8(PathFromUtf8(files[k].fileName).filename());
  }
  if (files.size() > kListed) text += "\r\n…";
  ShowMessage(text);
}

std::vector<HoopedFile> TFMain::EncodeAndSave(const std::string& fileName, bool parts) {
  // The work reads copies: the settings may be edited while it runs.
  SewingRequest in = ConversionInputs();
  in.options.hoop.split = parts;
  in.extension = LowerExtensionOf(fileName);
  // What the views show was sewn for these options already: the whole design is encoded from it.
  const std::shared_ptr<const EmbPattern> sewn = parts ? nullptr : sewing_->PatternFor(in);
  const std::string input = session_.OpenedFileName();
  std::vector<HoopedFile> files;
  WorkOffThread([&] {
    files = *EncodeForHoop(fileName, *in.design, *in.colorList, in.options, Encoded::BesideTarget, sewn.get());
    if (parts) {
      for (const HoopedFile& file : files)
        RefuseToOverwriteInput(PathFromUtf8(file.fileName), PathFromUtf8(input));
    }
    SaveHoopedFiles(files);
  });
  return files;
}

void TFMain::WorkOffThread(const std::function<void()>& work) {
  BusyCursor busy;
  working_ = true;
  UpdateCommands();
  const auto done = qScopeGuard([this] {
    working_ = false;
    UpdateCommands();
  });
  RunOffThread(work);
}

void TFMain::SaveThreadSheet() {
  if (!openedEmbroidery_.empty()) {
    SaveEmbroideryThreadSheet();
    return;
  }
  const TTargetSettings* settings = store_.TargetSettings();
  if (!session_.CurrentDesign() || !settings) return;
  ThreadSheetDialog.proposedFile =
      std::filesystem::path(session_.CurrentDesign()->filename()).replace_extension(".pdf").string();
  const std::optional<std::string> fileName = dialogs_->AskSaveFileName(ThreadSheetDialog);
  if (!fileName) return;
  RefuseToOverwriteInput(PathFromUtf8(*fileName), PathFromUtf8(session_.OpenedFileName()));
  // The work reads copies: the settings may be edited while it runs.
  const SewingRequest in = ConversionInputs();
  const std::string input = session_.OpenedFileName();
  WorkOffThread(
      [&] { WriteThreadSheet(*fileName, input, *in.design, *in.colorList, in.options.settings,
                                  in.options.sewing); });
}

void TFMain::ShowPage(QWidget* page) {
  TabControl1->setCurrentWidget(page);
  MultiView1->SetOpen(false);
}

// ---- Settings -------------------------------------------------------------------------------

void TFMain::ShowSettings() {
  const TTargetSettings* settings = store_.TargetSettings();
  if (!settings) return;
  // A box shows its value rounded to one decimal; the settings keep theirs until the user edits it.
  fillSettings = true;
  for (const SettingSpin& setting : settingSpins_) setting.spin->setValue((settings->*setting.get)());
  SwitchBackStitches->setChecked(settings->WriteBackStitches());
  SwitchLikeCross->setChecked(settings->StitchLikeCross());
  const HoopOptions& hoop = conversionOptions_.Value().hoop;
  hoopChoice_->ShowHoop(hoop.hoop);
  SwitchRotate->setChecked(hoop.rotate);
  SwitchMarks->setChecked(hoop.marks);
  fillSettings = false;
  ShowSettingsProblems();
}

SewingRequest TFMain::ConversionInputs() {
  return {std::string(ChosenFormat(options_).extension), session_.SharedDesignFile(),
          session_.SharedColorSymbolList(), conversionOptions_.Value()};
}

void TFMain::SewAgain() {
  const TTargetSettings* settings = store_.TargetSettings();
  if (!openedEmbroidery_.empty() || !session_.CurrentDesignFile() || !settings) {
    sewing_->Forget();
  } else {
    sewing_->Request(ConversionInputs());
  }
  // Shown as sewing under way, or as it is when nothing changed.
  ShowSewing();
}

void TFMain::ShowSewing() {
  stitchView_->Invalidate();
  ShowHoopFit();
  const SewnDesign* sewn = sewing_->Sewn();
  const std::optional<std::string> warning =
      sewn && sewn->report.figures ? LongStitchWarning(sewn->report.figures->longestStitchMm.value_or(0))
                                   : std::nullopt;
  LabelLongStitches->setText(QString::fromStdString(warning.value_or(std::string())));
  LabelLongStitches->setVisible(warning.has_value());
  Grid1->viewport()->update();  // colours the settings leave out
}

void TFMain::ShowHoopFit() {
  const TTargetSettings* settings = store_.TargetSettings();
  if (!openedEmbroidery_.empty() || !settings || !SettingsProblems(*settings).empty()) {
    LabelHoopFit->clear();
    return;
  }
  // A sewing that fails is named here in place; the Stitches view says the same.
  if (!sewing_->Problem().isEmpty()) {
    LabelHoopFit->setText(sewing_->Problem());
    LabelHoopFit->setStyleSheet(QStringLiteral("color: #c0392b;"));
    return;
  }
  if (sewing_->Busy()) {
    LabelHoopFit->setText(QStringLiteral("Sewing the design…"));
    LabelHoopFit->setStyleSheet(QStringLiteral("color: palette(mid);"));
    return;
  }
  const SewnDesign* sewn = sewing_->Sewn();
  if (!sewn || !sewn->fit) {
    LabelHoopFit->clear();
    return;
  }
  // With the format's own hoop, the one of the format last written (the one the dialog offers).
  const EmbFormat& first = ChosenFormat(options_);
  const HoopFit& fit = sewn->fit->fit;
  LabelHoopFit->setText(
      QStringLiteral("Stitched %1 x %2 mm: %3%4")
          .arg(QString::fromStdString(MillimetreText(sewn->fit->size.width)),
               QString::fromStdString(MillimetreText(sewn->fit->size.height)),
               QString::fromStdString(FitText(fit)),
               conversionOptions_.Value().hoop.hoop
                   ? QString()
                   : QStringLiteral(" of ") +
                         QString::fromLatin1(first.extension.data(), qsizetype(first.extension.size()))));
  LabelHoopFit->setStyleSheet(fit.fits ? QString() : QStringLiteral("color: #c0392b;"));
}

void TFMain::EditOptions(const std::function<void(ConversionOptions&)>& change) {
  if (fillSettings || !store_.TargetSettings()) return;
  RunCommand([&] { conversionOptions_.Edit(change); });
  ShowSettingsProblems();
  SewAgain();
}

void TFMain::ShowSettingsProblems() {
  const TTargetSettings* settings = store_.TargetSettings();
  const std::vector<SettingsProblem> problems =
      settings ? SettingsProblems(*settings) : std::vector<SettingsProblem>();
  for (const SettingSpin& setting : settingSpins_) {
    const auto found = std::ranges::find(problems, setting.field, &SettingsProblem::field);
    const bool shown = found != problems.end();
    setting.problem->setText(shown ? QString::fromStdString(found->message) : QString());
    setting.problem->setVisible(shown);
  }
  if (settings) fabricCount_->ShowSize(settings->WidthOfCrosses(), settings->HeightOfCrosses());
  ShowStyleProblem();
  FitSettingsRows();
}

void TFMain::ShowStyleProblem() {
  if (store_.TargetSettings() && sewingGroup_) sewingGroup_->ShowCellSize(*store_.TargetSettings());
}

void TFMain::FitSettingsRows() {
  const int width = lbSettings->viewport()->width();
  int total = 0;
  for (int i = 0; i < lbSettings->count(); ++i) {
    QListWidgetItem* item = lbSettings->item(i);
    const QWidget* row = lbSettings->itemWidget(item);
    const int needed = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    const int height = std::max(SettingsRowHeight, needed);
    item->setSizeHint(QSize(0, height));
    total += height;
  }
  lbSettings->setFixedHeight(total + 2 * lbSettings->frameWidth());
}

bool TFMain::eventFilter(QObject* watched, QEvent* event) {
  // Narrower rows wrap their problems onto more lines.
  if (watched == lbSettings->viewport() && event->type() == QEvent::Resize) FitSettingsRows();
  return QWidget::eventFilter(watched, event);
}

// ---- The view that the opening fills ----------------------------------------------------------

void TFMain::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void TFMain::SetPaletteName(const std::string& name) { LabelColor->setText(QString::fromStdString(name)); }

void TFMain::SetInfoBarVisible(bool visible) { Panel1->setVisible(visible); }

void TFMain::SetGridVisible(bool visible) { Grid1->setVisible(visible); }

void TFMain::SetGridRowCount(int rows) {
  Grid1->setRowCount(rows);
  Grid1->viewport()->update();
}

void TFMain::SetColorCountLabel(const std::string& text) {
  LabelColorCount->setText(QString::fromStdString(text));
}

void TFMain::SetSizeLabels(const std::string& width, const std::string& height) {
  LabelWidth->setText(QString::fromStdString(width));
  LabelHeight->setText(QString::fromStdString(height));
}

void TFMain::ShowMessage(const std::string& text) { dialogs_->ShowMessage(text); }

}  // namespace moraveen
