/*
 * The main window. It links a navigation pane to four stacked pages, opens designs or embroidery
 * files through the session, and writes embroidery files, split hoopings and thread sheets.
 * Settings come from a store started in FormCreate and saved on close. Edits from the settings
 * page pass through EditOptions into SewAgain, which asks the background sewer for a new sewing
 * and refreshes the views. Writing runs inside WorkOffThread, whose working_ flag disables
 * commands and makes close and open requests retry every 100 ms. User commands go through
 * RunCommand, which turns exceptions into a message box.
 */
#include "window/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>
#include <iostream>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "design/TStitch.h"
#include "formats/FormatTable.h"
#include "input/OpenInput.h"
#include "output/WriteEmbFile.h"
#include "pictures/SymbolGlyphs.h"
#include "pictures/ThreadSheet.h"
#include "window/AboutPage.h"
#include "window/Artwork.h"
#include "window/BusyCursor.h"
#include "window/ColorGrid.h"
#include "window/ConvertChoice.h"
#include "window/ConvertStatus.h"
#include "window/DesignPage.h"
#include "window/DropOpen.h"
#include "window/EmbroideryFiles.h"
#include "window/HelpPage.h"
#include "window/NavigationPane.h"
#include "window/OffThread.h"
#include "window/RecentFiles.h"
#include "window/SettingsPage.h"
#include "window/Shortcuts.h"
#include "window/WindowGeometry.h"

// Resources of a static library are linked only when something refers to them.
static void InitResources() { Q_INIT_RESOURCE(moraveen); }

namespace moraveen {

namespace {

// Qt style sheet. The # selectors match object names, so renaming a widget's object name drops its
// look.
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

// Why converting the design would stitch nothing; empty when it stitches something.
std::string NothingToStitch(const TStitch& design, const TTargetSettings& settings) {
  const StitchCounts counts = CountedStitches(design);
  // A design stitches something if it has a full stitch, or back stitches while the settings write
  // them.
  if (counts.full > 0 || (counts.back > 0 && settings.WriteBackStitches())) return {};
  // Back stitches alone with writing off: the message names the setting to turn on.
  if (counts.back > 0) return "it has only back stitches, and Write Backstitches is off in the settings.";
  return "none of its cells holds a full stitch.";
}

}  // namespace

// Each missing environment part falls back to a default: Qt dialogs, the default app-data folder,
// the default library folders. options_ and conversionOptions_ are built from store_, and session_
// takes pictures_ by address, so those members must be declared after the ones they use.
TFMain::TFMain(MainFormEnvironment environment, QWidget* parent)
    : QWidget(parent),
      dialogs_(environment.dialogs ? environment.dialogs : std::make_shared<QtDialogs>(this)),
      showFolder_(std::move(environment.showFolder)),
      store_(environment.appDataFolder.value_or(DefaultAppDataFolder())),
      options_(OptionsFileName(store_.AppDataFolder())),
      conversionOptions_(store_, options_),
      session_(environment.libraryFolders.value_or(DefaultLibraryFolders()), &pictures_, QtGlyphRenderer()) {
  // Must run before any page loads a resource, such as the help page's HTML in CreateControls.
  InitResources();
  setObjectName(QStringLiteral("FMain"));
  OpenDialogCsd.filters = OpenDialogFilters();
  OpenDialogCsd.initialFolder = LastOpenFolder(options_);
  // The save dialog offers every format, with or without a reader, and selects the first in the
  // table. substr(1) drops the extension's leading dot for the default suffix.
  for (const EmbFormat& format : EmbFormats()) SaveDialog1.filters.emplace_back(format.filter);
  SaveDialog1.selectedFilter = 0;
  SaveDialog1.defaultSuffix = EmbFormats().front().extension.substr(1);
  ThreadSheetDialog.filters = {"PDF document (*.pdf)"};
  ThreadSheetDialog.defaultSuffix = "pdf";

  sewing_ = new BackgroundSewing(this);
  // Each finished background sewing redraws the views through ShowSewing.
  connect(sewing_, &BackgroundSewing::done, this, &TFMain::ShowSewing);
  CreateControls();
  // Set after CreateControls because it needs tabImage. Previews from the session's pictures go
  // straight to the design page.
  pictures_.onShow = [this](const QImage& preview) { tabImage->ShowPreview(preview); };
  ConnectHandlers();
  // With nothing open yet, this disables the commands.
  UpdateCommands();
  resize(ClientWidth, ClientHeight);
  // Saved geometry wins, and the window is centred only without it. Either way KeepOnScreen then
  // pulls it into the screen's available area.
  if (!RestoreWindowGeometry(*this, options_)) CenterOnScreen();
  KeepOnScreen();
  setAcceptDrops(true);
  // Last, so a failed store start finds every control built. It only sets closeRequested_ and does
  // not close the window itself.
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

  OpenDesign = new QAction(QStringLiteral("Open"), this);
  OpenDesign->setObjectName(QStringLiteral("OpenDesign"));
  OpenDesign->setShortcut(QKeySequence::Open);
  addAction(OpenDesign);

  // The page pulls sewing and colours through these callbacks whenever it redraws, rather than
  // being handed them.
  tabImage = new DesignPage(
      *OpenDesign, [this] { return ShownSewing(); }, [this] { return ShownColors(); }, showFolder_);
  // A problem reading the options file is shown as a note on the design page.
  if (!options_.Problem().empty()) tabImage->Status().ShowNote(QString::fromStdString(options_.Problem()));
  TabSettings = new SettingsPage(conversionOptions_.Value().sewing);
  tabHelp = new HelpPage;
  tabAbout = new AboutPage;
  // The order here is the stack index that the currentChanged handler maps to page buttons: 0
  // design, 1 settings, 2 help, 3 about.
  for (QWidget* page : std::initializer_list<QWidget*>{tabImage, TabSettings, tabHelp, tabAbout})
    TabControl1->addWidget(page);

  CreateNavigationPane();
  AddShortcuts();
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
  // The menu button is the one that opens and closes the pane.
  MultiView1->SetMasterButton(sbDetails);

  // The page buttons show which page is up.
  auto* pages = new QButtonGroup(this);
  // A QButtonGroup is exclusive by default, so checking one page button unchecks the others. Exit
  // stays out of the group.
  for (QPushButton* button : {sbMonitor, SbSettings, sbHelp, sbAbout}) {
    button->setCheckable(true);
    pages->addButton(button);
  }
}

void TFMain::AddShortcuts() {
  AddButtonShortcut(*this, tabImage->ConvertButton(), QKeySequence(Qt::CTRL | Qt::Key_E),
                    QStringLiteral("Write the open design as an embroidery file"));
  AddButtonShortcut(*this, *SbSettings, QKeySequence(Qt::CTRL | Qt::Key_Comma), QStringLiteral("Settings"));
  AddButtonShortcut(*this, *sbHelp, QKeySequence(Qt::Key_F1), QStringLiteral("Help"));
  AddButtonShortcut(*this, *sbExit, QKeySequence(Qt::CTRL | Qt::Key_Q), QStringLiteral("Exit"));
}

void TFMain::ConnectHandlers() {
  connect(OpenDesign, &QAction::triggered, this, &TFMain::OpenDesignExecute);
  QMenu* recent = &tabImage->RecentMenu();
  // Refilled each time it is about to show, so files opened since the last show appear.
  connect(recent, &QMenu::aboutToShow, this, [this, recent] {
    FillRecentMenu(*recent, RecentFiles(options_), [this](const std::string& file) { OpenDesignFile(file); });
  });
  connect(tabImage, &DesignPage::convertClicked, this, &TFMain::btnConvertClick);
  // Split and thread sheet go through RunCommand like convert, so their exceptions become
  // messages.
  connect(tabImage, &DesignPage::splitClicked, this, [this] { RunCommand([this] { SplitDesign(); }); });
  connect(tabImage, &DesignPage::threadSheetClicked, this,
          [this] { RunCommand([this] { SaveThreadSheet(); }); });
  connect(TabSettings, &SettingsPage::edited, this, &TFMain::EditOptions);

  connect(sbMonitor, &QPushButton::clicked, this, [this] { ShowPage(tabImage); });
  connect(SbSettings, &QPushButton::clicked, this, [this] { ShowPage(TabSettings); });
  connect(sbHelp, &QPushButton::clicked, this, [this] { ShowPage(tabHelp); });
  connect(sbAbout, &QPushButton::clicked, this, [this] { ShowPage(tabAbout); });
  connect(sbExit, &QPushButton::clicked, this, &QWidget::close);
  connect(TabControl1, &QStackedWidget::currentChanged, this, [this](int index) {
    QPushButton* const buttons[] = {sbMonitor, SbSettings, sbHelp, sbAbout};
    // Indexes follow the page order in CreateControls. Anything outside 0 to 3, such as -1 for an
    // empty stack, is ignored.
    if (index >= 0 && index < 4) buttons[index]->setChecked(true);
  });
}

void TFMain::KeepOnScreen() {
  // The window's own screen, else the primary one. Without any screen nothing is moved.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // The minimum size shrinks to a small screen first, otherwise the window could stay too large to
  // fit inside it.
  setMinimumSize(minimumSize().boundedTo(available.size()));
  setGeometry(KeptOnScreen(geometry(), available));
}

void TFMain::CenterOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  QRect frame(QPoint(), size());
  frame.moveCenter(available.center());
  // A window larger than the area would start off-screen when centred. With an area 1000 wide at x
  // 0 and a window 1200 wide, left is -100, and max moves it to 0.
  move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
}

// ---- Life cycle -----------------------------------------------------------------------------

void TFMain::FormCreate() {
  try {
    // A failing start shows the error, then releases the store so that nothing of this run is
    // saved.
    store_.Start();
  } catch (const std::exception& error) {
    // Nothing of this run may reach the settings file.
    ShowMessage(std::string(error.what()) + "\r\n Application will be closed.");
    store_.Release();
    closeRequested_ = true;
    return;
  }
  // The settings page and the home page are shown only once the store has started.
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
  // The grid and info bar stay hidden until ShowOpenedDesign turns them on.
  tabImage->SetGridVisible(false);
  tabImage->SetInfoBarVisible(false);
}

void TFMain::closeEvent(QCloseEvent* event) {
  // A file being written finishes first; the window closes after it.
  if (working_) {
    // The close is refused and tried again after 100 ms, repeating while working_ is set.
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
  // SaveOptions runs before store_.Release because it checks the store for settings. The session
  // is released last, then the commands are disabled.
  SaveOptions();
  store_.Release();
  session_.Release();
  UpdateCommands();
}

void TFMain::SaveOptions() {
  // A run whose settings store never started writes nothing.
  if (!store_.TargetSettings()) return;
  // The window geometry goes into the options before they are written.
  StoreWindowGeometry(*this, options_);
  RunCommand([this] { options_.Save(); });
}

// ---- Commands -------------------------------------------------------------------------------

void TFMain::RunCommand(const std::function<void()>& command) {
  try {
    // Any exception from the command ends up as a message box. Nothing propagates to Qt's event
    // loop.
    command();
  } catch (const std::exception& error) {
    ShowMessage(error.what());
  } catch (...) {
    ShowMessage("The command failed for an unknown reason.");
  }
}

void TFMain::OpenDesignExecute() {
  std::optional<std::string> fileName;
  // A dialog that throws shows a message. Without a file name nothing opens.
  RunCommand([&] { fileName = dialogs_->AskOpenFileName(OpenDialogCsd); });
  if (fileName) OpenDesignFile(*fileName);
}

void TFMain::OpenDesignFile(const std::string& fileName) {
  // A request from another start or a drop while a file is written waits for it.
  if (working_) {
    // fileName is captured by value because the retry runs after this call has returned.
    QTimer::singleShot(100, this, [this, fileName] { OpenDesignFile(fileName); });
    return;
  }
  // A failure ends only this lambda. The redraws, the command update and SewAgain after it still
  // run, so the views follow whatever the session now holds.
  RunCommand([&] {
    BusyCursor busy;
    // A file that does not open leaves the open design or embroidery file as it was.
    InputDocument input = OpenInput(fileName, session_, OpenDialogCsd.initialFolder);
    // An embroidery file replaces the design view. Otherwise the design opened, and any earlier
    // embroidery file's state is cleared so that ShownSewing and UpdateCommands go by the design.
    if (input.embroidery) {
      ShowEmbroideryFile(std::move(*input.embroidery));
    } else {
      ShowOpenedDesign();
      openedEmbroidery_.reset();
      openedFileSewing_ = {};
      tabImage->OfferChart(true);
    }

    // Reached only when opening did not throw, so failed files are not added to the recent list.
    RememberOpenedDesign(options_, fileName);
    OpenDialogCsd.initialFolder = LastOpenFolder(options_);
    ShowOpenWarnings();
  });
  tabImage->RedrawColors();
  UpdateCommands();
  SewAgain();
}

// Sources, in order: an opened embroidery file with the current thread width, a finished
// background sewing, a sewing problem thrown as an Error for the view to show, or an empty sewing
// marked under way while the sewer is busy.
Sewing TFMain::ShownSewing() {
  if (openedEmbroidery_) {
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
}

ColorGridData TFMain::ShownColors() {
  const TStitch* design = session_.CurrentDesign();
  return ColorGridData{session_.ColorSymbolList(), design ? design->Colors.get() : nullptr,
                       [this](TAlphaColor color) { return LeftOutReason(color); }};
}

QString TFMain::LeftOutReason(TAlphaColor color) {
  const SewnDesign* sewn = sewing_->Sewn();
  const xkvFile* design = session_.CurrentDesignFile();
  const TTargetSettings* settings = store_.TargetSettings();
  if (!sewn || !design || !settings) return {};
  // Only the low 24 bits are compared, so colours that differ only in the top byte count as the
  // same.
  const auto same = [color](TAlphaColor other) { return (other & 0xFFFFFFu) == (color & 0xFFFFFFu); };
  // A colour with a stop in the sewn report is sewn and needs no reason.
  if (std::ranges::any_of(sewn->report.stops, same, &SewingStop::designColor)) return {};
  if (!settings->WriteBackStitches() && std::ranges::any_of(design->BackStitches, same, &TBackStitch::Color))
    return QStringLiteral("its back stitches are left out (Write Backstitches is off)");
  // Any other colour left out while allStitches is off is put down to the stitch kinds that only
  // that option sews.
  if (!conversionOptions_.Value().sewing.allStitches)
    return QStringLiteral(
        "its quarter stitches, knots or rhodes are sewn only with \"Sew quarter stitches, "
        "knots and rhodes\"");
  return {};
}

void TFMain::ShowOpenWarnings() {
  // An opened embroidery file has no design warnings, so the status is hidden.
  const DesignWarnings& warnings = !openedEmbroidery_ ? session_.Warnings() : DesignWarnings{};
  if (warnings.empty()) {
    tabImage->Status().hide();
    return;
  }
  QStringList lines;
  for (const std::string& warning : warnings) {
    lines << QString::fromStdString(warning);
    // Warnings also go to standard error.
    std::cerr << "moraveen: warning: " << warning << '\n';
  }
  tabImage->Status().ShowNote(lines.join(QLatin1Char('\n')));
}

void TFMain::BringForward(const std::string& fileName) {
  // Another start hands its file here. A minimised window is restored first, and an empty name
  // only raises the window.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  if (!fileName.empty()) OpenDesignFile(fileName);
}

void TFMain::dragEnterEvent(QDragEnterEvent* event) {
  // Accepting only a usable file lets the drag cursor show a refusal for anything else.
  if (event->mimeData() && !DroppedDesign(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TFMain::dropEvent(QDropEvent* event) {
  const QString design = event->mimeData() ? DroppedDesign(*event->mimeData()) : QString();
  if (design.isEmpty()) return;
  event->acceptProposedAction();
  OpenDesignFile(design.toStdString());
}

void TFMain::UpdateCommands() {
  // Converting and the thread sheet need a design or an opened embroidery file. Every command is
  // off while a file is written.
  const bool open = !working_ && (session_.CurrentDesign() != nullptr || openedEmbroidery_);
  // Splitting needs the design's cells.
  tabImage->EnableCommands(open, !working_ && session_.CurrentDesign() != nullptr);
}

void TFMain::btnConvertClick() {
  RunCommand([this] { ConvertDesign(); });
}

std::string TFMain::ConvertRefusal() {
  const TStitch* design = session_.CurrentDesign();
  const TTargetSettings* settings = store_.TargetSettings();
  // Refusals come in this order: no design, then each settings problem on its own line, then
  // nothing to stitch.
  if (!design || !settings) return "There is no design to convert: open a design first.";
  const std::vector<SettingsProblem> problems = SettingsProblems(*settings);
  if (!problems.empty()) {
    std::string text = "Nothing was converted: the settings need a change first.";
    for (const SettingsProblem& problem : problems) text += "\r\n" + problem.message;
    return text;
  }
  const std::string nothing = NothingToStitch(*design, *settings);
  if (nothing.empty()) return {};
  // Only the design's file name, not its folder, goes into the message.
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
  // A name whose extension no writer takes is refused after the dialog, before any file is
  // touched.
  if (fileName && !CreateWriterForFile(*fileName)) {
    ShowMessage(NothingWrittenMessage(*fileName));
    return std::nullopt;
  }
  return fileName;
}

void TFMain::ConvertDesign() {
  // An opened embroidery file is converted by its own path, with no design settings involved.
  if (openedEmbroidery_) {
    ConvertEmbroideryFile();
    return;
  }
  const std::optional<std::string> fileName = AskEmbroideryFileName();
  if (!fileName) return;
  // Checked before encoding starts.
  RefuseToOverwriteInput(PathFromUtf8(*fileName), PathFromUtf8(session_.OpenedFileName()));
  const std::vector<HoopedFile> files = EncodeAndSave(*fileName, false);
  // Without splitting, the first file written is the whole design.
  const HoopedFile& file = files.front();
  RememberConvertOutput(options_, PathFromUtf8(*fileName));
  SewAgain();  // the fit and the report now name the format written
  tabImage->Status().ShowWritten(PathFromUtf8(*fileName), file.summary);
  // One box for all that the user should know of the file written.
  std::string warnings;
  if (!file.fit.fits) {
    warnings = *fileName + " was written, but the design is " + MillimetreText(file.WidthMm()) + " x " +
               MillimetreText(file.HeightMm()) + " mm and " + FitText(file.fit) +
               ".\r\nSplit into hoopings… writes parts that each fit it.";
  }
  // ShowSewing passes millimetres to LongStitchWarning, so the summary's longest stitch is divided
  // by 10 to reach the same unit.
  if (const auto warning = LongStitchWarning(file.summary.longestStitch / 10)) {
    // The "was written" line appears once, ahead of whichever warning comes first.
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
  // At most 12 names are listed. Fifteen parts show 12 names and then "…".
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
  // The input name is read here, on the window's thread, before the work starts.
  const std::string input = session_.OpenedFileName();
  std::vector<HoopedFile> files;
  WorkOffThread([&] {
    files = *EncodeForHoop(fileName, *in.design, *in.colorList, in.options, Encoded::BesideTarget, sewn.get());
    // Every part is checked against the input before SaveHoopedFiles writes any of them.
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
  // The guard clears working_ and re-enables the commands even when the work throws.
  const auto done = qScopeGuard([this] {
    working_ = false;
    UpdateCommands();
  });
  RunOffThread(work);
}

void TFMain::SaveThreadSheet() {
  if (openedEmbroidery_) {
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
  // Choosing a page also closes the opened pane.
  MultiView1->SetOpen(false);
}

// ---- Settings -------------------------------------------------------------------------------

void TFMain::ShowSettings() {
  // Without a started store there are no options to show.
  if (!store_.TargetSettings()) return;
  TabSettings->ShowOptions(conversionOptions_.Value());
  ShowSettingsProblems();
}

SewingRequest TFMain::ConversionInputs() {
  // The request carries the chosen format's extension, the session's shared design and colour
  // list, and the current options.
  return {std::string(ChosenFormat(options_).extension), session_.SharedDesignFile(),
          session_.SharedColorSymbolList(), conversionOptions_.Value(), SewingSpeed{}};
}

void TFMain::SewAgain() {
  const TTargetSettings* settings = store_.TargetSettings();
  // With nothing to sew, the sewer drops what it had, so no stale sewing is shown.
  if (openedEmbroidery_ || !session_.CurrentDesignFile() || !settings) {
    sewing_->Forget();
  } else {
    sewing_->Request(ConversionInputs());
  }
  // Shown as sewing under way, or as it is when nothing changed.
  ShowSewing();
}

void TFMain::ShowSewing() {
  tabImage->RedrawStitches();
  ShowHoopFit();
  const SewnDesign* sewn = sewing_->Sewn();
  const std::optional<std::string> warning =
      sewn && sewn->report.figures ? LongStitchWarning(sewn->report.figures->longestStitchMm.value_or(0))
                                   : std::nullopt;
  TabSettings->ShowLongStitches(warning);
  tabImage->RedrawColors();  // colours the settings leave out
}

void TFMain::ShowHoopFit() {
  const TTargetSettings* settings = store_.TargetSettings();
  // No fit is shown for an embroidery file, without settings, or while the settings have problems.
  if (openedEmbroidery_ || !settings || !SettingsProblems(*settings).empty()) {
    tabImage->ClearHoopFit();
    return;
  }
  // A sewing that fails is named here in place; the Stitches view says the same.
  if (!sewing_->Problem().isEmpty()) {
    tabImage->ShowHoopFit(sewing_->Problem(), HoopFitLook::Problem);
    return;
  }
  if (sewing_->Busy()) {
    tabImage->ShowHoopFit(QStringLiteral("Sewing the design…"), HoopFitLook::UnderWay);
    return;
  }
  const SewnDesign* sewn = sewing_->Sewn();
  if (!sewn || !sewn->fit) {
    tabImage->ClearHoopFit();
    return;
  }
  // With the format's own hoop, the one of the format last written (the one the dialog offers).
  const EmbFormat& first = ChosenFormat(options_);
  const HoopFit& fit = sewn->fit->fit;
  tabImage->ShowHoopFit(
      QStringLiteral("Stitched %1 x %2 mm: %3%4")
          .arg(QString::fromStdString(MillimetreText(sewn->fit->size.width)),
               QString::fromStdString(MillimetreText(sewn->fit->size.height)),
               QString::fromStdString(FitText(fit)),
               conversionOptions_.Value().hoop.hoop
                   ? QString()
                   : QStringLiteral(" of ") +
                         QString::fromLatin1(first.extension.data(), qsizetype(first.extension.size()))),
      fit.fits ? HoopFitLook::Plain : HoopFitLook::Problem);
}

void TFMain::EditOptions(const std::function<void(ConversionOptions&)>& change) {
  if (!store_.TargetSettings()) return;
  // Edits come value by value as the user types: a save that fails is said in place, under the
  // options, not in a box per keystroke. The window keeps the values; the next save writes them.
  std::optional<std::string> saveProblem;
  try {
    // A failed save still leaves the edited values in the window.
    conversionOptions_.Edit(change);
  } catch (const std::exception& error) {
    saveProblem = "The options could not be saved: " + std::string(error.what());
  }
  // nullopt clears a problem shown for an earlier edit.
  TabSettings->ShowSaveProblem(saveProblem);
  ShowSettingsProblems();
  // Each edit re-sews, so the fit and previews follow the settings as the user types.
  SewAgain();
}

void TFMain::ShowSettingsProblems() {
  const TTargetSettings* settings = store_.TargetSettings();
  // With no store, the page gets a null settings pointer and no problems.
  TabSettings->ShowProblems(settings,
                            settings ? SettingsProblems(*settings) : std::vector<SettingsProblem>());
}

void TFMain::ShowOpenedDesign() {
  // Called only after OpenInput opened a design, so a current design file exists.
  const xkvFile& file = *session_.CurrentDesignFile();
  const int colours = static_cast<int>(session_.ColorSymbolList()->size());
  setWindowTitle(QString::fromStdString("Moraveen  " + session_.CurrentDesign()->filename()));
  tabImage->SetPaletteName(QString::fromStdString(session_.CurrentDesign()->colorsname()));
  tabImage->SetInfoBarVisible(true);
  // One grid row per colour of the design's symbol list.
  tabImage->SetGridRowCount(colours);
  tabImage->SetColorCount(QString::number(colours));
  tabImage->SetGridVisible(true);
  tabImage->SetSize(QString::number(file.width), QString::number(file.height));
}

// Every message goes through the dialogs object, which the environment may replace.
void TFMain::ShowMessage(const std::string& text) { dialogs_->ShowMessage(text); }

}  // namespace moraveen
