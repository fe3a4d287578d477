// The colour grid draws its cells by column position from the colour list and colour table.

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableWidget>
#include <QToolTip>

#include "WindowFixture.h"
#include "window/ColorGrid.h"

namespace moraveen::test {
namespace {

constexpr TAlphaColor Red = 0xFFFF0000;
constexpr TAlphaColor Blue = 0xFF0000FF;
constexpr TAlphaColor Unknown = 0xFF00FF00;

TColorInfo Info(const std::string& name, std::int32_t count, TAlphaColor color) {
  TColorInfo info;
  info.colorName = name;
  info.colorCount = count;
  info.matchColor = color;
  return info;
}

// A grid of its own, with a colour list and table the test controls.
class ColorGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    colors.set(Red, Info("Red", 12, Red));
    colors.set(Blue, Info("Blue", 3, Blue));
    list = {{Red}, {Blue}, {Unknown}};
    grid.setColumnCount(3);
    grid.setRowCount(4);  // one row more than the list has
    grid.verticalHeader()->hide();
    grid.horizontalHeader()->setSectionsMovable(true);
    for (int c = 0; c < 3; ++c) grid.setColumnWidth(c, 60);
    grid.setItemDelegate(new ColorGridDelegate(
        *grid.horizontalHeader(),
        [this] {
          return ColorGridData{&list, &colors};
        },
        &grid));
    grid.resize(220, 200);
    grid.show();
  }

  // The cell's centre as drawn, and whether any of its pixels has the text colour.
  QColor Centre(int row, int logicalColumn) {
    const QImage picture = grid.viewport()->grab().toImage();
    return picture.pixelColor(grid.visualRect(grid.model()->index(row, logicalColumn)).center());
  }
  bool HasText(int row, int logicalColumn) {
    const QImage picture = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(row, logicalColumn)).adjusted(1, 1, -1, -1);
    const QColor text = grid.palette().color(QPalette::Text);
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      for (int x = cell.left(); x <= cell.right(); ++x) {
        if (picture.pixelColor(x, y) == text) return true;
      }
    }
    return false;
  }

  ColorTable colors;
  std::vector<TColorSymbols> list;
  QTableWidget grid;
};

TEST_F(ColorGridTest, FirstPositionIsTheSwatchTheOthersAreText) {
  EXPECT_EQ(Centre(0, 0), QColor(Qt::red));
  EXPECT_EQ(Centre(1, 0), QColor(Qt::blue));
  EXPECT_TRUE(HasText(0, 1));
  EXPECT_TRUE(HasText(0, 2));
}

TEST_F(ColorGridTest, MovedColumnKeepsItsHeaderButShowsWhatItsPositionShows) {
  grid.horizontalHeader()->moveSection(1, 0);  // the second column is now first

  EXPECT_EQ(Centre(0, 1), QColor(Qt::red));
  EXPECT_EQ(Centre(1, 1), QColor(Qt::blue));
  EXPECT_TRUE(HasText(0, 0));
  EXPECT_NE(Centre(0, 0), QColor(Qt::red));
}

TEST_F(ColorGridTest, CellsThatCannotBeDrawnStayAsTheGridDrewThem) {
  const QColor empty = Centre(3, 0);
  EXPECT_NE(empty, QColor(Qt::red));
  // A colour outside the table still has its swatch, but no name or count.
  EXPECT_EQ(Centre(2, 0), QColor(Qt::green));
  EXPECT_FALSE(HasText(2, 1));
  EXPECT_FALSE(HasText(2, 2));
  // A row beyond the list stays blank in every column.
  for (int c = 0; c < 3; ++c) EXPECT_FALSE(HasText(3, c)) << c;
}

TEST_F(ColorGridTest, NothingIsDrawnWithoutAnOpenDesign) {
  grid.setItemDelegate(new ColorGridDelegate(
      *grid.horizontalHeader(), [] { return ColorGridData{}; }, &grid));
  EXPECT_NE(Centre(0, 0), QColor(Qt::red));
  EXPECT_FALSE(HasText(0, 1));
}

// The same through the window: after opening, the swatch follows the first position.
using WindowGridTest = WindowFixture;

TEST_F(WindowGridTest, DraggedNameColumnShowsSwatchesUnderItsHeader) {
  ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  auto* grid = Find<QTableWidget>("Grid1");
  ASSERT_EQ(grid->rowCount(), 2);
  grid->horizontalHeader()->moveSection(1, 0);

  const QImage picture = grid->viewport()->grab().toImage();
  const auto centre = [&](int row, int column) {
    return picture.pixelColor(grid->visualRect(grid->model()->index(row, column)).center());
  };
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Name");
  EXPECT_EQ(grid->horizontalHeader()->logicalIndex(0), 1);
  EXPECT_EQ(centre(0, 1), QColor(Qt::red));
  EXPECT_EQ(centre(1, 1), QColor(Qt::blue));
  EXPECT_NE(centre(0, 0), QColor(Qt::red));
}

// A colour sewn only as back stitches is marked while back stitches are off, and says why.
TEST_F(WindowGridTest, ColoursTheSettingsLeaveOutAreMarked) {
  ShowWindow();
  OpenDesign(WriteDesign(
      "back.xkv", TwoColourDesign().Color("Green", "G1", 0x00FF00, 1).BackStitch(0, 0, 4, 2, 0x00FF00)));
  WaitForSewing();
  auto* grid = Find<QTableWidget>("Grid1");
  ASSERT_EQ(grid->rowCount(), 3);
  const auto tip = [grid](int row) {
    const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &help);
    return QToolTip::text();
  };
  int green = -1;
  for (int row = 0; row < 3; ++row) {
    if (tip(row).startsWith(QStringLiteral("Green"))) green = row;
  }
  ASSERT_GE(green, 0);
  EXPECT_TRUE(tip(green).contains(QStringLiteral("Not sewn: its back stitches are left out")))
      << tip(green).toStdString();
  EXPECT_FALSE(tip((green + 1) % 3).contains(QStringLiteral("Not sewn")));

  Click("SwitchBackStitches");
  WaitForSewing();
  EXPECT_FALSE(tip(green).contains(QStringLiteral("Not sewn"))) << tip(green).toStdString();
}

}  // namespace
}  // namespace moraveen::test
