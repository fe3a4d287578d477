/*
 * Builds the design page's widgets once in the constructor; after that they change only when the
 * window calls the setters. From top to bottom the page holds the button bar, a middle row, the
 * convert status and the info bar. The middle row puts a stack that switches between the chart
 * image and the stitch view beside the colour grid. The stitch view and the grid draw from the
 * callbacks passed in, so the page keeps no design data itself. The Convert, Split and Thread
 * sheet buttons only emit signals for the window to act on.
 */
#include "window/DesignPage.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "window/FitImage.h"
#include "window/PageParts.h"
#include "window/Shortcuts.h"

namespace moraveen {
namespace {

// Fixed sizes keep the info bar and the grid from growing with the window; only the design views
// stretch.
constexpr int InfoBarHeight = 29;
constexpr int GridWidth = 206;

}  // namespace

DesignPage::DesignPage(QAction& open, std::function<Sewing()> sewing, std::function<ColorGridData()> colors,
                       ConvertStatus::FolderOpener showFolder, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("tabImage"));
  // The button bar is built first because btnChart is connected below, and it must exist by then.
  CreateButtonBar(open);

  Image = new FitImage(this);
  Image->setObjectName(QStringLiteral("Image"));
  stitchView_ = new StitchView(std::move(sewing), this);
  stitchView_->setObjectName(QStringLiteral("stitchView"));
  designViews_ = new QStackedWidget(this);
  designViews_->addWidget(Image);
  designViews_->addWidget(stitchView_);
  // A checked Chart shows the image and an unchecked one shows the stitches. Checking Stitches in
  // the exclusive group unchecks Chart, so this handles both buttons.
  connect(btnChart, &QPushButton::toggled, this, [this](bool on) {
    designViews_->setCurrentWidget(on ? static_cast<QWidget*>(Image) : stitchView_);
  });

  // The grid is created before the middle layout, which adds Grid1 by pointer.
  CreateColorGrid(std::move(colors));
  convertStatus_ = new ConvertStatus(std::move(showFolder), this);
  CreateInfoBar();

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  // Stretch 1 gives the design views all spare width while the grid keeps its fixed width.
  middle->addWidget(designViews_, 1);
  middle->addWidget(Grid1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlControls);
  // Only the middle row takes spare height; the bars above and below it keep their own heights.
  layout->addLayout(middle, 1);
  layout->addWidget(convertStatus_);
  layout->addWidget(Panel1);
}

void DesignPage::CreateButtonBar(QAction& open) {
  pnlControls = new QFrame(this);
  pnlControls->setObjectName(QStringLiteral("pnlControls"));
  pnlControls->setFixedHeight(ButtonBarHeight);
  // The button copies the action's text and triggers the action on click, so the button and the
  // action's shortcut run the same command.
  btnOpen = new QPushButton(open.text(), pnlControls);
  btnOpen->setObjectName(QStringLiteral("btnOpen"));
  btnOpen->setFixedWidth(105);
  btnOpen->setToolTip(ShortcutTip(QStringLiteral("Open a design"), open.shortcut()));
  connect(btnOpen, &QPushButton::clicked, &open, &QAction::trigger);
  btnRecent = new QPushButton(QStringLiteral("Recent"), pnlControls);
  btnRecent->setObjectName(QStringLiteral("btnRecent"));
  btnRecent->setToolTip(QStringLiteral("Open one of the last designs"));
  recentMenu = new QMenu(btnRecent);
  recentMenu->setObjectName(QStringLiteral("recentMenu"));
  // With setMenu, clicking Recent drops the menu down instead of emitting clicked.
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
  connect(btnConvert, &QPushButton::clicked, this, &DesignPage::convertClicked);
  connect(btnSplit, &QPushButton::clicked, this, &DesignPage::splitClicked);
  connect(btnThreadSheet, &QPushButton::clicked, this, &DesignPage::threadSheetClicked);
  btnChart = new QPushButton(QStringLiteral("Chart"), pnlControls);
  btnChart->setObjectName(QStringLiteral("btnChart"));
  btnStitches = new QPushButton(QStringLiteral("Stitches"), pnlControls);
  btnStitches->setObjectName(QStringLiteral("btnStitches"));
  // A QButtonGroup is exclusive by default, so once Chart is checked exactly one of the two view
  // buttons stays checked.
  auto* views = new QButtonGroup(pnlControls);
  for (QPushButton* view : {btnChart, btnStitches}) {
    view->setCheckable(true);
    views->addButton(view);
  }
  // This runs before the toggled connection exists, so nothing switches here; the stack shows
  // Image anyway because it was added first.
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
}

void DesignPage::CreateColorGrid(std::function<ColorGridData()> colors) {
  // Three columns and no rows. Rows come from SetGridRowCount, and the cells hold no items because
  // the delegate draws every one from the colour callback.
  Grid1 = new QTableWidget(0, 3, this);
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
  // Columns may be dragged into another order. The delegate gets this header and chooses what to
  // draw by visual position, so the order left to right stays colour, name, count.
  Grid1->horizontalHeader()->setSectionsMovable(true);
  Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Grid1->horizontalHeader()->setHighlightSections(false);
  Grid1->verticalHeader()->hide();
  Grid1->verticalHeader()->setDefaultSectionSize(24);
  Grid1->setShowGrid(true);
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid1->setSelectionMode(QAbstractItemView::NoSelection);
  Grid1->setFocusPolicy(Qt::NoFocus);
  // The delegate is parented to the grid, which therefore deletes it.
  Grid1->setItemDelegate(new ColorGridDelegate(*Grid1->horizontalHeader(), std::move(colors), Grid1));
}

void DesignPage::CreateInfoBar() {
  Panel1 = new QFrame(this);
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
  // Captions are plain labels owned by Panel1 and not kept, since only the value labels ever
  // change.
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
  // Only the four value labels are bold; the hoop-fit label keeps the normal weight and takes its
  // colour from ShowHoopFit.
  for (QLabel* value : {LabelColor, LabelColorCount, LabelWidth, LabelHeight}) {
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
  }
}

// The thread sheet follows Convert's flag, so the two are always enabled together; Split has its
// own flag.
void DesignPage::EnableCommands(bool convert, bool split) {
  btnConvert->setEnabled(convert);
  btnThreadSheet->setEnabled(convert);
  btnSplit->setEnabled(split);
}

void DesignPage::ShowPreview(const QImage& preview) { Image->SetImage(preview); }

void DesignPage::OfferChart(bool offered) {
  // Without a chart the old preview is cleared and Stitches is checked before Chart is disabled,
  // so the disabled button is never the checked one and the stack switches to the stitch view.
  if (!offered) {
    Image->SetImage(QImage());
    btnStitches->setChecked(true);
  }
  // Offering a chart again only enables the button; the view stays on the stitches until the user
  // picks Chart.
  btnChart->setEnabled(offered);
}

void DesignPage::RedrawStitches() { stitchView_->Invalidate(); }

// A repaint is enough: the delegate asks the callback for fresh data on every paint, so there are
// no cells to set.
void DesignPage::RedrawColors() { Grid1->viewport()->update(); }

void DesignPage::SetGridVisible(bool visible) { Grid1->setVisible(visible); }

void DesignPage::SetGridRowCount(int rows) {
  // Rows that were kept are redrawn as well, since their colours may have changed with the row
  // count.
  Grid1->setRowCount(rows);
  RedrawColors();
}

void DesignPage::SetInfoBarVisible(bool visible) { Panel1->setVisible(visible); }

void DesignPage::SetPaletteName(const QString& name) { LabelColor->setText(name); }

void DesignPage::SetColorCount(const QString& text) { LabelColorCount->setText(text); }

void DesignPage::SetSize(const QString& width, const QString& height) {
  LabelWidth->setText(width);
  LabelHeight->setText(height);
}

void DesignPage::ShowHoopFit(const QString& text, HoopFitLook look) {
  LabelHoopFit->setText(text);
  switch (look) {
    case HoopFitLook::Plain:
      // An empty style sheet drops any colour set by an earlier call.
      LabelHoopFit->setStyleSheet(QString());
      break;
    case HoopFitLook::Problem:
      LabelHoopFit->setStyleSheet(QStringLiteral("color: #c0392b;"));
      break;
    case HoopFitLook::UnderWay:
      // palette(mid) takes the palette's mid colour, so the greyed text follows the current theme.
      LabelHoopFit->setStyleSheet(QStringLiteral("color: palette(mid);"));
      break;
  }
}

// Clears only the text; the colour style from the last ShowHoopFit stays until the next call.
void DesignPage::ClearHoopFit() { LabelHoopFit->clear(); }

}  // namespace moraveen
