#pragma once

// The design page: the command bar, the open design as a chart or as the stitches the machine will
// sew, its colours beside it, what Convert wrote below it and the info bar at its foot. The window
// runs the commands; the page shows what the window tells it and reports its buttons.

#include <QString>
#include <QWidget>
#include <functional>

#include "window/ColorGrid.h"
#include "window/ConvertStatus.h"
#include "window/StitchView.h"

class QAction;
class QFrame;
class QImage;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;

namespace moraveen {

class FitImage;

// How the hoop fit reads: as it is, in red, or greyed while the design is sewn.
enum class HoopFitLook { Plain, Problem, UnderWay };

class DesignPage : public QWidget {
  Q_OBJECT

 public:
  // The Open button runs the window's `open` command. `sewing` and `colors` are asked whenever the
  // stitches or the colour grid are drawn.
  DesignPage(QAction& open, std::function<Sewing()> sewing, std::function<ColorGridData()> colors,
             ConvertStatus::FolderOpener showFolder, QWidget* parent = nullptr);

  // The window fills it with the last designs when it is about to show.
  QMenu& RecentMenu() const { return *recentMenu; }
  QPushButton& ConvertButton() const { return *btnConvert; }
  ConvertStatus& Status() const { return *convertStatus_; }

  void EnableCommands(bool convert, bool split);
  void ShowPreview(const QImage& preview);
  // An embroidery file has no chart: without one only its stitches show.
  void OfferChart(bool offered);
  // What was sewn changed: the stitches and the colours left out are drawn again.
  void RedrawStitches();
  void RedrawColors();

  void SetGridVisible(bool visible);
  void SetGridRowCount(int rows);
  void SetInfoBarVisible(bool visible);
  void SetPaletteName(const QString& name);
  void SetColorCount(const QString& text);
  void SetSize(const QString& width, const QString& height);
  void ShowHoopFit(const QString& text, HoopFitLook look);
  void ClearHoopFit();

 signals:
  void convertClicked();
  void splitClicked();
  void threadSheetClicked();

 private:
  void CreateButtonBar(QAction& open);
  void CreateColorGrid(std::function<ColorGridData()> colors);
  void CreateInfoBar();

  QFrame* pnlControls = nullptr;
  QPushButton* btnOpen = nullptr;
  QPushButton* btnRecent = nullptr;
  QMenu* recentMenu = nullptr;
  QPushButton* btnConvert = nullptr;
  QPushButton* btnSplit = nullptr;
  QPushButton* btnThreadSheet = nullptr;
  // The chart (one square per cell) or the stitches the machine will sew.
  QPushButton* btnChart = nullptr;
  QPushButton* btnStitches = nullptr;
  QStackedWidget* designViews_ = nullptr;
  FitImage* Image = nullptr;
  StitchView* stitchView_ = nullptr;
  QTableWidget* Grid1 = nullptr;
  QTableWidgetItem* Column1 = nullptr;
  QTableWidgetItem* StringColumn1 = nullptr;
  QTableWidgetItem* StringColumn2 = nullptr;
  ConvertStatus* convertStatus_ = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* LabelColor = nullptr;
  QLabel* LabelColorCount = nullptr;
  QLabel* LabelWidth = nullptr;
  QLabel* LabelHeight = nullptr;
  QLabel* LabelHoopFit = nullptr;
};

}  // namespace moraveen
