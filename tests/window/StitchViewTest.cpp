// The design page's Stitches view: switching from the chart, drawing again when a setting changes,
// the replay slider, and the thread sheet saved from the page.

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include "WindowFixture.h"
#include "window/FitImage.h"
#include "window/StitchView.h"

namespace moraveen::test {
namespace {

using StitchViewTest = WindowFixture;

// Gives "<missing>" when the label is not found, so a lookup that fails shows up as a wrong text
// in the expectation instead of a null dereference.
QString Text(QLabel* label) { return label ? label->text() : QStringLiteral("<missing>"); }

// True only if every pixel equals the colour exactly, alpha included; an image with no pixels also
// gives true.
bool AllPixels(const QImage& picture, QRgb color) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) != color) return false;
    }
  }
  return true;
}

TEST_F(StitchViewTest, ButtonsSwitchBetweenChartAndStitches) {
  ShowWindow();
  OpenDesign(WriteDesign("two.xkv"));
  auto* chart = Find<FitImage>("Image");
  auto* stitches = Find<StitchView>("stitchView");
  ASSERT_NE(stitches, nullptr);
  EXPECT_TRUE(chart->isVisible());
  EXPECT_FALSE(stitches->isVisible());

  Click("btnStitches");
  WaitForSewing();
  EXPECT_FALSE(chart->isVisible());
  EXPECT_TRUE(stitches->isVisible());
  // Three cells filled with rectangles of 20 stitches each (3 mm cells, 0.3 mm thread).
  EXPECT_FALSE(stitches->Picture().isNull());
  EXPECT_EQ(stitches->StitchCount(), 60);
  // After drawing, the replay position sits at the last stitch, so both numbers equal the stitch
  // count.
  EXPECT_EQ(Text(Find<QLabel>("sewingPosition")), "stitch 60 of 60");
  // The design holds red and then blue, so sewing it in colour order needs one change of thread.
  EXPECT_TRUE(Text(Find<QLabel>("sewingReport")).contains(QStringLiteral("Colour changes: 1")));

  Click("btnChart");
  EXPECT_TRUE(chart->isVisible());
  EXPECT_FALSE(stitches->isVisible());
}

TEST_F(StitchViewTest, SettingChangeRedrawsAtOnceWhenShownAndOnSwitchingWhenHidden) {
  ShowWindow();
  OpenDesign(WriteDesign("two.xkv"));
  auto* stitches = Find<StitchView>("stitchView");
  Click("btnStitches");
  WaitForSewing();
  ASSERT_EQ(stitches->StitchCount(), 60);
  const QImage rectangles = stitches->Picture();

  // Four stitches a cross.
  Click("SwitchLikeCross");
  WaitForSewing();
  // Three cells at four stitches each gives 12.
  EXPECT_EQ(stitches->StitchCount(), 12);
  EXPECT_NE(stitches->Picture(), rectangles);

  Click("btnChart");
  // SwitchLikeCross is a toggle, so this second click turns the rectangles back on; the 60 below
  // bears this out.
  Click("SwitchLikeCross");
  WaitForSewing();
  // While hidden, the sewing finishes but the view keeps its old stitches until it is shown.
  EXPECT_EQ(stitches->StitchCount(), 12) << "hidden: not drawn yet";
  Click("btnStitches");
  // Showing the view draws at once, with no further wait, and gives the same picture as the first
  // rectangles.
  EXPECT_EQ(stitches->StitchCount(), 60);
  EXPECT_EQ(stitches->Picture(), rectangles);
}

// The Stitches view, its report and the fit label read one sewing: a setting changed sews the design
// once more, a hoop changed sews nothing again.
TEST_F(StitchViewTest, TheDesignIsSewnOncePerChangeForTheViewTheReportAndTheFit) {
  ShowWindow();
  OpenDesign(WriteDesign("two.xkv"));
  WaitForSewing();
  // Opening a design already sews it once, for the hoop fit label, before the Stitches view is
  // ever shown.
  EXPECT_EQ(window->SewnDesigns(), 1) << "the fit label";
  Click("btnStitches");
  EXPECT_EQ(Find<StitchView>("stitchView")->StitchCount(), 60);
  EXPECT_EQ(window->SewnDesigns(), 1) << "the view and its report read the same sewing";
  // A new cell width changes the stitches, so the count of sewings goes up by one.
  Find<QDoubleSpinBox>("SbCsWidth")->setValue(2.5);
  WaitForSewing();
  EXPECT_EQ(window->SewnDesigns(), 2);
  EXPECT_TRUE(Text(Find<QLabel>("LabelHoopFit")).startsWith(QStringLiteral("Stitched 8.6 x 6.0 mm")))
      << Text(Find<QLabel>("LabelHoopFit")).toStdString();
  // Rotating is expected to reuse the sewing made above, so the count stays at 2.
  Click("SwitchRotate");
  WaitForSewing();
  EXPECT_EQ(window->SewnDesigns(), 2);
}

TEST_F(StitchViewTest, SliderReplaysTheSewingOrder) {
  ShowWindow();
  OpenDesign(WriteDesign("two.xkv"));
  auto* stitches = Find<StitchView>("stitchView");
  Click("btnStitches");
  WaitForSewing();
  auto* slider = Find<QSlider>("sewingSlider");
  ASSERT_NE(slider, nullptr);
  const std::int64_t total = stitches->StitchCount();
  // The slider runs from 0 to the stitch count and starts at the end, showing the whole sewing.
  EXPECT_EQ(slider->maximum(), total);
  EXPECT_EQ(slider->value(), total);
  const QImage all = stitches->Picture();

  slider->setValue(0);
  EXPECT_EQ(Text(Find<QLabel>("sewingPosition")), QStringLiteral("stitch 0 of %1").arg(total));
  EXPECT_TRUE(AllPixels(stitches->Picture(), 0xFFFFFFFF)) << "nothing sewn: bare white fabric";

  // With 60 stitches this replays the first 30, so some thread shows, but not all of it.
  slider->setValue(static_cast<int>(total / 2));
  EXPECT_EQ(stitches->ReplayedStitches(), total / 2);
  EXPECT_FALSE(AllPixels(stitches->Picture(), 0xFFFFFFFF));
  EXPECT_NE(stitches->Picture(), all);

  // Going back to the full count must redraw the same picture as before the replay.
  slider->setValue(static_cast<int>(total));
  EXPECT_EQ(stitches->Picture(), all);
}

TEST_F(StitchViewTest, SettingsThatDoNotConvertAreNamedInPlaceOfThePicture) {
  ShowWindow();
  OpenDesign(WriteDesign("two.xkv"));
  Click("btnStitches");
  // A cell width of 0 cannot be sewn: the view names the problem in its label, shows no picture
  // and opens no message dialog.
  Find<QDoubleSpinBox>("SbCsWidth")->setValue(0);
  WaitForSewing();
  auto* problem = Find<QLabel>("stitchProblem");
  EXPECT_TRUE(problem->isVisible());
  EXPECT_FALSE(problem->text().isEmpty());
  EXPECT_FALSE(problem->text().startsWith(QStringLiteral("Sewing"))) << "the sewing's own error";
  EXPECT_TRUE(Find<StitchView>("stitchView")->Picture().isNull());
  EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(StitchViewTest, ThreadSheetAsksForAFileAndWritesAPdf) {
  ShowWindow();
  const std::string design = WriteDesign("two.xkv");
  OpenDesign(design);
  const auto target = Root() / "out" / "two-threads.pdf";
  std::filesystem::create_directories(target.parent_path());
  dialogs->saveAnswers.push_back(target.string());
  Click("btnThreadSheet");

  ASSERT_EQ(dialogs->saveRequests.size(), 1u);
  EXPECT_EQ(dialogs->saveRequests[0].filters, std::vector<std::string>{"PDF document (*.pdf)"});
  // The proposed name keeps the design's folder and base name with a .pdf ending, so
  // designs/two.xkv gives designs/two.pdf.
  EXPECT_EQ(dialogs->saveRequests[0].proposedFile, (Root() / "designs" / "two.pdf").string());
  // The streamed text is built only when the check fails, so front() is called only when a message
  // exists.
  EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  EXPECT_EQ(ReadFile(target).substr(0, 5), "%PDF-");

  // An empty answer stands for a cancelled dialog; removing the file first lets the check below
  // show that nothing was written.
  dialogs->saveAnswers.push_back(std::nullopt);
  std::filesystem::remove(target);
  Click("btnThreadSheet");
  EXPECT_FALSE(std::filesystem::exists(target)) << "cancelled: nothing written";
}

}  // namespace
}  // namespace moraveen::test
