// The hoop on the settings page, the stitched size and fit on the design page, and splitting.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTest>
#include <nlohmann/json.hpp>

#include "output/ReadEmbFile.h"
#include "stitches/NeedleExtent.h"
#include "window/ToggleSwitch.h"
#include "window/WindowFixture.h"

namespace moraveen::test {
namespace {

class HoopPageTest : public WindowFixture {
 protected:
  std::filesystem::path OptionsFile() const { return AppData() / "Moraveen" / "Options.json"; }
  QString FitText() {
    WaitForSewing();
    return Find<QLabel>("LabelHoopFit")->text();
  }

  void ChooseHoop(const QString& text) {
    auto* sizes = Find<QComboBox>("HoopSizes");
    const int index = sizes->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    sizes->setCurrentIndex(index);
  }
};

// Three by two cells: two cells across plus the passes of the last (3.6 mm) by two cells down.
TEST_F(HoopPageTest, DesignPageShowsTheStitchedSizeAndFitForTheChosenHoop) {
  ShowWindow();
  EXPECT_TRUE(FitText().isEmpty());
  OpenDesign(WriteDesign("small.xkv"));
  EXPECT_EQ(FitText(), "Stitched 9.6 x 6.0 mm: fits the 130 x 180 mm hoop of .pes");

  Find<QDoubleSpinBox>("SbCsWidth")->setValue(70);
  EXPECT_EQ(FitText(), "Stitched 143.6 x 6.0 mm: fits the 130 x 180 mm hoop of .pes");  // turned
  Find<QDoubleSpinBox>("SbCsWidth")->setValue(90);
  EXPECT_EQ(FitText(), "Stitched 183.6 x 6.0 mm: does not fit the 130 x 180 mm hoop of .pes");
  ChooseHoop("200 x 200 mm");
  EXPECT_EQ(FitText(), "Stitched 183.6 x 6.0 mm: fits the 200 x 200 mm hoop");
  ChooseHoop("100 x 100 mm");
  EXPECT_EQ(FitText(), "Stitched 183.6 x 6.0 mm: does not fit the 100 x 100 mm hoop");
  Find<ToggleSwitch>("SwitchRotate")->setChecked(true);
  ChooseHoop("200 x 300 mm");
  EXPECT_EQ(FitText(), "Stitched 183.6 x 6.0 mm: fits the 200 x 300 mm hoop");
  // Turned, the rectangle fill of 3 x 90 mm cells reaches 90 mm sideways and fits no better:
  // the design is written as it is, to be hooped sideways.
  ChooseHoop("160 x 260 mm");
  EXPECT_EQ(FitText(), "Stitched 183.6 x 6.0 mm: fits the 160 x 260 mm hoop");
}

// The label says what Convert writes. Cells 3 mm wide and 60 mm tall, filled with 200 passes
// 0.3 mm apart that reach far past the last cell: 85.6 x 120 mm, which fits no way round. Turned,
// the cells are 60 mm wide and 3 mm tall, ten passes each: 63.6 x 9.0 mm, which fits the
// 100 x 100 hoop as it is.
TEST_F(HoopPageTest, TheFitLabelShowsTheFileConvertWritesWhenOnlyTheTurnedDesignFits) {
  ShowWindow();
  OpenDesign(WriteDesign("small.xkv"));
  Find<QDoubleSpinBox>("SbCsHeight")->setValue(60);
  ChooseHoop("100 x 100 mm");
  EXPECT_EQ(FitText(), "Stitched 85.6 x 120.0 mm: does not fit the 100 x 100 mm hoop");
  Find<ToggleSwitch>("SwitchRotate")->setChecked(true);
  EXPECT_EQ(FitText(), "Stitched 63.6 x 9.0 mm: fits the 100 x 100 mm hoop turned by 90 degrees");

  const std::filesystem::path target = Root() / "out" / "small.pes";
  std::filesystem::create_directories(target.parent_path());
  dialogs->saveAnswers.push_back(target.string());
  Click("btnConvert");
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  const NeedleExtent written = NeedleExtentOf(*ReadEmbFile(target.string()));
  EXPECT_DOUBLE_EQ(written.Width(), 636);
  EXPECT_DOUBLE_EQ(written.Height(), 90);
}

TEST_F(HoopPageTest, HoopChoicesAreRememberedInTheOptionsFileNotInTheSettings) {
  ShowWindow();
  ChooseHoop("Other size");
  Find<QDoubleSpinBox>("HoopWidth")->setValue(170);
  Find<QDoubleSpinBox>("HoopHeight")->setValue(110);
  Find<ToggleSwitch>("SwitchRotate")->setChecked(true);
  Find<ToggleSwitch>("SwitchMarks")->setChecked(false);
  window->close();
  window.reset();

  const auto options = nlohmann::json::parse(ReadFile(OptionsFile()));
  EXPECT_EQ(options["hoopWidthMm"], 170);
  EXPECT_EQ(options["hoopHeightMm"], 110);
  EXPECT_EQ(options["rotateToFit"], true);
  EXPECT_EQ(options["alignmentMarks"], false);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(ConfigFile())).size(), 5u);

  ShowWindow();
  EXPECT_EQ(Find<QComboBox>("HoopSizes")->currentText(), "Other size");
  EXPECT_EQ(Find<QDoubleSpinBox>("HoopWidth")->value(), 170);
  EXPECT_EQ(Find<QDoubleSpinBox>("HoopHeight")->value(), 110);
  EXPECT_TRUE(Find<ToggleSwitch>("SwitchRotate")->isChecked());
  EXPECT_FALSE(Find<ToggleSwitch>("SwitchMarks")->isChecked());
}

TEST_F(HoopPageTest, ConvertWarnsWhenTheWrittenDesignDoesNotFit) {
  ShowWindow();
  OpenDesign(WriteDesign("small.xkv"));
  ChooseHoop("100 x 100 mm");
  Find<QDoubleSpinBox>("SbCsWidth")->setValue(90);
  const auto output = Root() / "out" / "small.pec";
  std::filesystem::create_directories(output.parent_path());
  dialogs->saveAnswers.push_back(output.string());
  Click("btnConvert");
  EXPECT_TRUE(std::filesystem::exists(output));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_NE(dialogs->messages[0].find("does not fit the 100 x 100 mm hoop"), std::string::npos)
      << dialogs->messages[0];
}

TEST_F(HoopPageTest, SplitWritesPartsThatEachFitAndSaysWhich) {
  ShowWindow();
  OpenDesign(WriteDesign("small.xkv"));
  // Cells 60 mm wide: 123.6 mm across, two cells and one in a 100 x 100 mm hoop, marks included.
  ChooseHoop("100 x 100 mm");
  Find<QDoubleSpinBox>("SbCsWidth")->setValue(60);
  const auto output = Root() / "out" / "small.pes";
  std::filesystem::create_directories(output.parent_path());
  dialogs->saveAnswers.push_back(output.string());
  Click("btnSplit");
  for (const char* part : {"small-1of2.pes", "small-2of2.pes"}) {
    EXPECT_TRUE(std::filesystem::exists(output.parent_path() / part)) << part;
  }
  EXPECT_FALSE(std::filesystem::exists(output));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0],
            "Wrote 2 parts for the 100 x 100 mm hoop:\r\nsmall-1of2.pes\r\nsmall-2of2.pes");
}

}  // namespace
}  // namespace moraveen::test
