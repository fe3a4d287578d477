// The settings page's controls, the settings object behind them, and saving at shutdown.

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>

#include "WindowFixture.h"
#include "app/ToggleSwitch.h"

namespace moraveen::test {
namespace {

using SettingsPageTest = WindowFixture;

// The exact text written when nothing was changed. Each number is a float default widened to
// double, so 0.3 shows as 0.300000011920929. Tests compare this text character for character, so
// key order counts too.
constexpr const char* DefaultJson =
    R"({"threadThik":0.300000011920929,"widthofCrosses":3,"heightofCrosses":3,"writeBackStitches":false,"stitchLikeCross":false})";

TEST_F(SettingsPageTest, ListHasItsFourRowsWithLabelsAndControls) {
  ShowWindow();
  auto* list = Find<QListWidget>("lbSettings");
  ASSERT_EQ(list->count(), 4);
  const struct {
    const char* row;
    const char* label;
    std::vector<const char*> controls;
    bool selectable;
  } rows[] = {
      {"lbiCrossSize", "Cross Stitch Size", {"SbCsWidth", "SbCsHeight"}, false},
      {"LbiThread", "Machine Thread Thikness", {"SbThThik"}, false},
      {"LbiStitchLike", "Stitch like Cross/Rectangle", {"SwitchLikeCross"}, true},
      {"LbiStitchKinds", "Write Backstitches", {"SwitchBackStitches"}, true},
  };
  for (int i = 0; i < 4; ++i) {
    QWidget* row = list->itemWidget(list->item(i));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->objectName(), rows[i].row);
    const auto labels = row->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front()->text(), rows[i].label);
    for (const char* control : rows[i].controls) {
      EXPECT_NE(row->findChild<QWidget*>(control), nullptr) << rows[i].row << " lacks " << control;
    }
    // Only the two switch rows may be selected; the rows holding spin boxes must not be.
    EXPECT_EQ((list->item(i)->flags() & Qt::ItemIsSelectable) != 0, rows[i].selectable) << rows[i].row;
  }

  // Width, "X", height, in this order.
  QWidget* sizes = list->itemWidget(list->item(0));
  // Exactly two labels sit in the size row: the row's caption, which was checked first above, and
  // the separator.
  const auto labels = sizes->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[1]->text(), "X");
  QLayout* layout = sizes->layout();
  // The order is taken from index positions in the row's layout, not from where the widgets land
  // on screen.
  EXPECT_LT(layout->indexOf(sizes->findChild<QWidget*>("SbCsWidth")), layout->indexOf(labels[1]));
  EXPECT_LT(layout->indexOf(labels[1]), layout->indexOf(sizes->findChild<QWidget*>("SbCsHeight")));
}

TEST_F(SettingsPageTest, SpinBoxesTakeOneDecimalFromZeroToHundred) {
  ShowWindow();
  for (const char* name : {"SbCsWidth", "SbCsHeight", "SbThThik"}) {
    auto* spin = Find<QDoubleSpinBox>(name);
    EXPECT_EQ(spin->decimals(), 1) << name;
    EXPECT_EQ(spin->singleStep(), 0.1) << name;
    EXPECT_EQ(spin->minimum(), 0.0) << name;
    EXPECT_EQ(spin->maximum(), 100.0) << name;
  }
}

// A change in any one control writes every control's value into the settings object, overwriting
// values set on the object directly.
TEST_F(SettingsPageTest, ChangingOneControlCopiesAllFive) {
  TFMain& window = ShowWindow();
  TTargetSettings* settings = window.TargetSettings();
  ASSERT_NE(settings, nullptr);
  // Values the controls show but the object does not hold: a change elsewhere must copy them too.
  settings->SetWidthOfCrosses(9);
  settings->SetThreadThik(9);
  settings->SetStitchLikeCross(true);

  Find<QDoubleSpinBox>("SbCsHeight")->setValue(2.2);

  // The other values fall back to what the controls show, 3, 0.3 and off. This replaces the 9, 9
  // and true set directly above, and each is compared as a float literal.
  EXPECT_EQ(settings->HeightOfCrosses(), 2.2f);
  EXPECT_EQ(settings->WidthOfCrosses(), 3.0f);
  EXPECT_EQ(settings->ThreadThik(), 0.3f);
  EXPECT_FALSE(settings->StitchLikeCross());
  EXPECT_FALSE(settings->WriteBackStitches());

  Find<ToggleSwitch>("SwitchBackStitches")->click();
  EXPECT_TRUE(settings->WriteBackStitches());
  Find<ToggleSwitch>("SwitchLikeCross")->click();
  EXPECT_TRUE(settings->StitchLikeCross());
  // stepUp adds the 0.1 single step to the shown 0.3, giving 0.4.
  Find<QDoubleSpinBox>("SbThThik")->stepUp();
  EXPECT_EQ(settings->ThreadThik(), 0.4f);
}

// The label reads Rectangle while the switch is off and Cross once it is clicked on, and the same
// click reaches the settings object.
TEST_F(SettingsPageTest, StitchShapeSwitchSaysWhichShapeItStandsFor) {
  ShowWindow();
  auto* shape = Find<QLabel>("stitchShape");
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->text(), "Rectangle");
  Find<ToggleSwitch>("SwitchLikeCross")->click();
  EXPECT_EQ(shape->text(), "Cross");
  EXPECT_TRUE(window->TargetSettings()->StitchLikeCross());
}

TEST_F(SettingsPageTest, ClosingSavesTheExactDocument) {
  ShowWindow();
  window->close();
  EXPECT_EQ(ReadFile(ConfigFile()), DefaultJson);
}

TEST_F(SettingsPageTest, ExitSavesChangedValuesOnceAndDestructionFindsNothingToDo) {
  TFMain& window = ShowWindow();
  Find<QDoubleSpinBox>("SbCsWidth")->setValue(3.1);
  Find<QDoubleSpinBox>("SbThThik")->setValue(0.4);
  Find<ToggleSwitch>("SwitchLikeCross")->click();
  Click("sbExit");

  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.TargetSettings(), nullptr);
  // The values 3.1 and 0.4 come back as floats widened to double, 3.09999990463257 and
  // 0.400000005960464, and the clicked switch as true.
  EXPECT_EQ(
      ReadFile(ConfigFile()),
      R"({"threadThik":0.400000005960464,"widthofCrosses":3.09999990463257,"heightofCrosses":3,"writeBackStitches":false,"stitchLikeCross":true})");

  // Removing the file and then destroying the window shows that, once Exit has saved and released
  // the settings, destruction writes nothing again.
  std::filesystem::remove(ConfigFile());
  this->window.reset();
  EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
}

// After close, all three session pointers must be null, not only the design.
TEST_F(SettingsPageTest, ClosingReleasesTheOpenDesign) {
  TFMain& window = ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  ASSERT_NE(window.Session().CurrentDesign(), nullptr);
  window.close();
  EXPECT_EQ(window.Session().CurrentDesign(), nullptr);
  EXPECT_EQ(window.Session().ColorSymbolList(), nullptr);
  EXPECT_EQ(window.Session().CurrentDesignFile(), nullptr);
}

TEST_F(SettingsPageTest, SettingsThatCannotBeSavedAreReportedAndTheWindowStillCloses) {
  TFMain& window = ShowWindow();
  // A folder where the file should be written.
  std::filesystem::remove(ConfigFile());
  // A directory in place of the config file makes the write fail. Closing must still hide the
  // window, report exactly one message naming Config.cfg, and release the settings.
  std::filesystem::create_directory(ConfigFile());
  window.close();

  EXPECT_FALSE(window.isVisible());
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_NE(dialogs->messages[0].find("Config.cfg"), std::string::npos) << dialogs->messages[0];
  EXPECT_EQ(window.TargetSettings(), nullptr);
}

}  // namespace
}  // namespace moraveen::test
