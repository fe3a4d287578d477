// Inspecting the Stitches view: zoom around the pointer and by keys, panning, stepping by stitch,
// jump and colour stop with the needle marked and the colour stop list following it, the hover
// description, and the sewing done off the window's thread.

#include <QAbstractButton>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "WindowFixture.h"
#include "window/StitchCanvas.h"
#include "window/StitchView.h"

namespace moraveen::test {
namespace {

// One cell in each of `colours` colours along a row: a colour stop each.
DesignFileBuilder ManyColours(int colours) {
  DesignFileBuilder builder;
  builder.Version(6)
      .Size(colours, 1)
      .PaletteName("Test Palette")
      .CharsName("Standard Art Symbole")
      .FontName("BrandoviaArtSymbols");
  for (int i = 0; i < colours; ++i) {
    builder.Color("Colour " + std::to_string(i), std::to_string(100 + i),
                  0x010101u * static_cast<std::uint32_t>(i * 5), 0);
    builder.Cell(i, 0, static_cast<std::int16_t>(i));
  }
  return builder;
}

// A square of `side` cells in one colour, with a second colour in a corner.
DesignFileBuilder Block(int side) {
  DesignFileBuilder builder = TwoColourDesign().Size(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) builder.Cell(x, y, x < 2 && y < 2 ? 1 : 0);
  }
  return builder;
}

class StitchInspectTest : public WindowFixture {
 protected:
  StitchView* ShowStitches(const DesignFileBuilder& design) {
    ShowWindow();
    window->resize(1000, 700);
    OpenDesign(WriteDesign("inspect.xkv", design));
    Click("btnStitches");
    WaitForSewing();
    auto* view = Find<StitchView>("stitchView");
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->StitchCount() > 0; }));
    return view;
  }

  QAbstractButton* Button(const char* name) const {
    for (auto* button : window->findChildren<QAbstractButton*>()) {
      if (button->accessibleName() == QLatin1String(name)) return button;
    }
    ADD_FAILURE() << "no button " << name;
    return nullptr;
  }

  static double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
};

TEST_F(StitchInspectTest, WheelZoomsAroundThePointerAndKeysZoomAndFit) {
  StitchView* view = ShowStitches(TwoColourDesign());
  StitchCanvas* canvas = view->Canvas();
  const double fitted = canvas->Scale();
  const QPointF at = canvas->CanvasPixelOf(10);

  QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &wheel);
  EXPECT_NEAR(canvas->Scale(), fitted * 1.5625, 1e-9) << "two notches, two steps of 1.25";
  EXPECT_LT(Distance(canvas->CanvasPixelOf(10), at), 1e-6) << "the point under the pointer stays";

  canvas->setFocus();
  QTest::keyClick(canvas, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_NEAR(canvas->Scale(), fitted * 1.25, 1e-9);
  QTest::keyClick(canvas, Qt::Key_Equal, Qt::ControlModifier);
  QTest::keyClick(canvas, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_NEAR(canvas->Scale(), fitted * 1.25 * 1.25 * 1.25, 1e-9);
  QTest::keyClick(canvas, Qt::Key_0, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(canvas->Scale(), fitted);

  // Drawn again at the new zoom, not an enlarged bitmap: the picture has the canvas's pixels.
  Button("Zoom in")->click();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return canvas->Picture().size() == canvas->size() * canvas->devicePixelRatioF(); }));
}

TEST_F(StitchInspectTest, DraggingPansThePicture) {
  StitchView* view = ShowStitches(TwoColourDesign());
  StitchCanvas* canvas = view->Canvas();
  const QPointF before = canvas->CanvasPixelOf(5);
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseMove(canvas, QPoint(140, 70));
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(140, 70));
  EXPECT_LT(Distance(canvas->CanvasPixelOf(5), before + QPointF(40, -30)), 1e-6);
}

TEST_F(StitchInspectTest, StepsByStitchJumpAndColourStopWithTheNeedleMarked) {
  StitchView* view = ShowStitches(TwoColourDesign());
  StitchCanvas* canvas = view->Canvas();
  auto* slider = Find<QSlider>("sewingSlider");
  const std::int64_t total = view->StitchCount();
  ASSERT_EQ(total, 60);
  EXPECT_GE(slider->pageStep(), 10);

  slider->setValue(0);
  EXPECT_FALSE(canvas->NeedleAt()) << "nothing sewn: no needle shown";
  Button("Next stitch")->click();
  EXPECT_EQ(view->ReplayedStitches(), 1);
  ASSERT_TRUE(canvas->NeedleAt());
  canvas->setFocus();
  QTest::keyClick(canvas, Qt::Key_Right);
  QTest::keyClick(canvas, Qt::Key_Right);
  EXPECT_EQ(view->ReplayedStitches(), 3);
  QTest::keyClick(canvas, Qt::Key_Left);
  EXPECT_EQ(view->ReplayedStitches(), 2);

  // Red (two cells of 20 stitches) is sewn first, then blue.
  Button("Next colour stop")->click();
  EXPECT_EQ(view->ReplayedStitches(), 40);
  EXPECT_EQ(view->CurrentStop(), 0);
  const QPointF endOfRed = *canvas->NeedleAt();
  Button("Next stitch")->click();
  EXPECT_EQ(view->CurrentStop(), 1);
  EXPECT_GT(Distance(*canvas->NeedleAt(), endOfRed), 10) << "the needle moved to the blue cell";
  EXPECT_EQ(Find<QListWidget>("colourStops")->currentRow(), 1);
  QTest::keyClick(canvas, Qt::Key_PageDown);
  EXPECT_EQ(view->ReplayedStitches(), total);
  Button("Previous colour stop")->click();
  EXPECT_EQ(view->ReplayedStitches(), 40);

  // Rectangles go from cell to cell by stitches: no jumps, so the steps go to either end.
  Button("Previous jump")->click();
  EXPECT_EQ(view->ReplayedStitches(), 0);
  Button("Next jump")->click();
  EXPECT_EQ(view->ReplayedStitches(), total);

  // Sewn in runs, the blue cell is entered by a jump.
  Click("CheckOptimizeOrder");
  WaitForSewing();
  ASSERT_EQ(view->StitchCount(), total);
  slider->setValue(30);
  Button("Previous jump")->click();
  EXPECT_EQ(view->ReplayedStitches(), 0);
  Button("Next jump")->click();
  EXPECT_EQ(view->ReplayedStitches(), 40);
  Button("Next jump")->click();
  EXPECT_EQ(view->ReplayedStitches(), total) << "no jump after the last: the end";
}

TEST_F(StitchInspectTest, TheColourStopListScrollsWithTheNeedle) {
  StitchView* view = ShowStitches(ManyColours(60));
  auto* stops = Find<QListWidget>("colourStops");
  ASSERT_EQ(stops->count(), 60);
  const auto shown = [stops](int row) {
    return stops->viewport()->rect().intersects(stops->visualItemRect(stops->item(row)));
  };
  Find<QSlider>("sewingSlider")->setValue(0);
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(59)) << "60 stops do not fit the panel";
  Find<QSlider>("sewingSlider")->setValue(static_cast<int>(view->StitchCount()));
  EXPECT_EQ(stops->currentRow(), 59);
  EXPECT_TRUE(shown(59));
  EXPECT_FALSE(shown(0));
}

// A flood of colour stops lists the first 500, as the thread sheet does, and says how many more.
TEST_F(StitchInspectTest, TheColourStopListNamesTheFirst500Stops) {
  // A DST file: its header, then a stitch and a colour change 510 times (511 stops), then the end.
  std::string dst = std::string("LA:flood").append(512 - 8, ' ');
  for (int i = 0; i < 510; ++i) dst += std::string("\x01\x00\x03\x00\x00\xC3", 6);
  dst += std::string("\x00\x00\xF3", 3);
  WriteFile(Root() / "flood.dst", dst);
  ShowWindow();
  OpenDesign((Root() / "flood.dst").string());
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  auto* stops = Find<QListWidget>("colourStops");
  ASSERT_TRUE(QTest::qWaitFor([stops] { return stops->count() > 0; }));
  ASSERT_EQ(stops->count(), 501);
  EXPECT_TRUE(stops->item(499)->text().startsWith(QStringLiteral("500. ")))
      << stops->item(499)->text().toStdString();
  EXPECT_EQ(stops->item(500)->text(), QStringLiteral("… and 11 more colour stops"));
}

// A stitcher matches threads by the chart: its name and number first, the machine's thread beside.
TEST_F(StitchInspectTest, ColourStopsNameTheChartsThreadFirst) {
  ShowStitches(TwoColourDesign());
  auto* stops = Find<QListWidget>("colourStops");
  ASSERT_EQ(stops->count(), 2);
  EXPECT_TRUE(stops->item(0)->text().startsWith(QStringLiteral("1. Red R1 — ")))
      << stops->item(0)->text().toStdString();
  EXPECT_TRUE(stops->item(1)->text().startsWith(QStringLiteral("2. Blue B1 — ")))
      << stops->item(1)->text().toStdString();
}

TEST_F(StitchInspectTest, HoverNamesTheStitchItsStopAndKind) {
  StitchView* view = ShowStitches(TwoColourDesign());
  StitchCanvas* canvas = view->Canvas();
  // Close enough that neighbouring needle holes lie apart.
  for (int i = 0; i < 6; ++i) canvas->ZoomIn();
  Find<QSlider>("sewingSlider")->setValue(45);
  const QPoint needle = canvas->NeedleAt()->toPoint();
  QHelpEvent help(QEvent::ToolTip, needle, canvas->mapToGlobal(needle));
  QApplication::sendEvent(canvas, &help);
  EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Stitch 45 of 60\ncolour stop 2: Blue B1")))
      << QToolTip::text().toStdString();
}

// A large design is sewn while the window goes on answering: a timer fires while it is sewn, and
// edits made meanwhile replace one another, so only the last is sewn after the one under way.
TEST_F(StitchInspectTest, TheWindowAnswersWhileALargeDesignIsSewn) {
  ShowWindow();
  int ticksWhileSewing = 0;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] { ticksWhileSewing += window->SewingUnderWay() ? 1 : 0; });
  timer.start();
  OpenDesign(WriteDesign("large.xkv", Block(200)));
  EXPECT_TRUE(window->SewingUnderWay());
  Find<QDoubleSpinBox>("SbCsWidth")->setValue(2.5);
  Find<QDoubleSpinBox>("SbCsWidth")->setValue(2.6);
  Find<QDoubleSpinBox>("SbCsWidth")->setValue(2.7);
  WaitForSewing();
  EXPECT_GE(ticksWhileSewing, 1);
  EXPECT_EQ(window->SewnDesigns(), 2) << "the open's sewing, then only the last edit's";
  EXPECT_TRUE(Find<QLabel>("LabelHoopFit")->text().startsWith(QStringLiteral("Stitched 560.8 x 600.0 mm")))
      << Find<QLabel>("LabelHoopFit")->text().toStdString();

  // Its stitch-out too is drawn off the window's thread.
  int ticksWhileDrawing = 0;
  StitchCanvas* canvas = Find<StitchView>("stitchView")->Canvas();
  QObject::connect(&timer, &QTimer::timeout, [&] { ticksWhileDrawing += canvas->Drawing() ? 1 : 0; });
  Click("btnStitches");
  ASSERT_TRUE(QTest::qWaitFor([canvas] { return !canvas->Picture().isNull() && !canvas->Drawing(); }, 30000));
  EXPECT_GE(ticksWhileDrawing, 1);
}

}  // namespace
}  // namespace moraveen::test
