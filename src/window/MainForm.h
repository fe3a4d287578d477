#pragma once

// The main window: the design page with preview, colour grid and commands, the settings, help
// and about pages, and the navigation pane that switches between them.

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hoops/ConversionOptionsStore.h"
#include "hoops/HoopConversion.h"
#include "open/OpenDesign.h"
#include "output/ReadEmbFile.h"
#include "pictures/Preview.h"
#include "settings/OptionsFile.h"
#include "settings/uTargetCore.h"
#include "stitches/SettingsCheck.h"
#include "window/BackgroundSewing.h"
#include "window/DialogSeam.h"
#include "window/StitchView.h"

class QAction;
class QPushButton;
class QStackedWidget;

namespace moraveen {

class AboutPage;
class DesignPage;
class HelpPage;
class NavigationPane;
class SettingsPage;
struct ColorGridData;

// What the window reaches outside itself; tests replace each part.
struct MainFormEnvironment {
  std::optional<std::filesystem::path> appDataFolder;  // none: DefaultAppDataFolder()
  std::optional<LibraryFolders> libraryFolders;        // none: DefaultLibraryFolders()
  std::shared_ptr<IDialogs> dialogs;                   // null: the real dialogs
  // Shows a written file's folder; null: the desktop's file manager.
  std::function<void(const std::filesystem::path& folder)> showFolder;
};

class TFMain : public QWidget {
  Q_OBJECT

 public:
  static constexpr int ClientWidth = 1152;
  static constexpr int ClientHeight = 605;
  // The smallest window in which every control stays usable.
  static constexpr int MinimumWidth = 880;
  static constexpr int MinimumHeight = 500;

  explicit TFMain(MainFormEnvironment environment = {}, QWidget* parent = nullptr);
  ~TFMain() override;

  // False when the settings store could not start: the user was told and the window must not be
  // shown; the program ends.
  bool Started() const { return !closeRequested_; }

  // Opens a design as the Open command does once its dialog is confirmed; errors are reported.
  void OpenDesignFile(const std::string& fileName);
  // Another start of the program asked for this window, with its design or none.
  void BringForward(const std::string& fileName);

  TTargetSettings* TargetSettings() { return store_.TargetSettings(); }
  const std::filesystem::path& SettingsFileName() const { return store_.SettingsFileName(); }
  DesignSession& Session() { return session_; }
  // How often the open design was sewn: once per change of the settings or sewing options.
  int SewnDesigns() const { return sewing_->Builds(); }
  // Whether the open design is being sewn, off the window's thread.
  bool SewingUnderWay() const { return sewing_->Busy(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls();
  void CreateNavigationPane();
  void AddShortcuts();
  void ConnectHandlers();
  void CenterOnScreen();
  // The window no larger than the screen's free area, and on it.
  void KeepOnScreen();

  void FormCreate();
  void FormShow();
  void FormClose();
  void FormDestroy();
  void OpenDesignExecute();
  void btnConvertClick();
  void SaveThreadSheet();
  void ConvertDesign();
  void SplitDesign();
  // The file name the save dialog gives for the open design; none when it was cancelled.
  std::optional<std::string> AskEmbroideryFileName();
  // The stitched size and its fit in the chosen hoop, on the design page's info bar.
  void ShowHoopFit();
  // Why the open design cannot be converted as the settings stand; empty when it can.
  std::string ConvertRefusal();
  void UpdateCommands();
  // An embroidery file instead of a design (MainFormEmbroidery.cpp): shown in the Stitches view,
  // converted to another format, its thread sheet saved.
  void ShowEmbroideryFile(EmbroideryFile file);
  void ConvertEmbroideryFile();
  void SaveEmbroideryThreadSheet();
  // An embroidery file stores no thread width: its stitches are drawn as wide as the machine's.
  double ThreadWidthMm();
  // Applies one control's change to the options (the others keep their exact values) and sews
  // again; a change of the sewing or hoop options is saved at once.
  void EditOptions(const std::function<void(ConversionOptions&)>& change);
  void ShowSettings();
  void ShowSettingsProblems();
  // Sews the open design for the settings and options of the moment, once for all that show it,
  // off the window's thread; they show it when it is done.
  // The open design with the settings and options of the moment, copied or shared so that work off
  // the window's thread reads what was asked for. A design and its settings must be open.
  SewingRequest ConversionInputs();
  void SewAgain();
  // Converts the open design for `fileName` off the window's thread and saves the files (the parts of
  // a split with `parts`, none of which may be the design itself).
  std::vector<HoopedFile> EncodeAndSave(const std::string& fileName, bool parts);
  // Runs a command's work (converting, writing a sheet) off the window's thread, the commands
  // disabled meanwhile; what it throws is thrown here.
  void WorkOffThread(const std::function<void()>& work);
  // The design just opened: caption, palette name, colour count and grid, size.
  void ShowOpenedDesign();
  // What the open of a design found amiss though it opened (a file that ends early), in the status
  // line and on the error output; the line is hidden when nothing was.
  void ShowOpenWarnings();
  // What the Stitches view draws: the embroidery file as read, or the open design as sewn.
  Sewing ShownSewing();
  // What the colour grid draws: the open design's colours and why any is left out.
  ColorGridData ShownColors();
  // Why the colour grid's colour is not sewn with the settings of the moment; empty when it is.
  QString LeftOutReason(TAlphaColor color);
  void ShowSewing();
  void SaveAndRelease();
  void SaveOptions();
  void ShowPage(QWidget* page);

  void ShowMessage(const std::string& text);
  // Runs a command; an error that escapes it is shown in a message box and the window goes on.
  void RunCommand(const std::function<void()>& command);

  std::shared_ptr<IDialogs> dialogs_;
  std::function<void(const std::filesystem::path& folder)> showFolder_;
  QtPreviewPictures pictures_;
  TSettingsStore store_;
  TOptionsFile options_;
  ConversionOptionsStore conversionOptions_;
  DesignSession session_;
  bool closeRequested_ = false;
  bool formShown_ = false;

  // The embroidery file on show, as read; none when a design (or nothing) is open.
  std::optional<EmbroideryFile> openedEmbroidery_;
  bool working_ = false;     // Convert or Split is writing: the commands wait
  Sewing openedFileSewing_;  // its pattern and report, as read
  FileDialogOptions OpenDialogCsd;
  FileDialogOptions SaveDialog1;
  FileDialogOptions ThreadSheetDialog;
  QAction* OpenDesign = nullptr;

  BackgroundSewing* sewing_ = nullptr;

  NavigationPane* MultiView1 = nullptr;
  QPushButton* sbDetails = nullptr;
  QPushButton* sbMonitor = nullptr;
  QPushButton* SbSettings = nullptr;
  QPushButton* sbHelp = nullptr;
  QPushButton* sbAbout = nullptr;
  QPushButton* sbExit = nullptr;

  QStackedWidget* TabControl1 = nullptr;
  DesignPage* tabImage = nullptr;
  SettingsPage* TabSettings = nullptr;
  HelpPage* tabHelp = nullptr;
  AboutPage* tabAbout = nullptr;
};

}  // namespace moraveen
