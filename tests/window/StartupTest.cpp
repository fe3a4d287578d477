// Start-up: the settings store, the controls it fills, and what the first show hides.

#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QTableWidget>

#include "WindowFixture.h"
#include "window/ToggleSwitch.h"

namespace moraveen::test {
namespace {

using StartupTest = WindowFixture;

TEST_F(StartupTest, FirstStartShowsDefaultsAndLeavesAnEmptySettingsFile) {
  TFMain& window = ShowWindow();
  // Started reports that start-up succeeded.
  ASSERT_TRUE(window.Started());

  EXPECT_EQ(Find<QDoubleSpinBox>("SbCsWidth")->value(), 3.0);
  EXPECT_EQ(Find<QDoubleSpinBox>("SbCsHeight")->value(), 3.0);
  EXPECT_EQ(Find<QDoubleSpinBox>("SbThThik")->value(), 0.3);
  EXPECT_FALSE(Find<ToggleSwitch>("SwitchLikeCross")->isChecked());
  EXPECT_FALSE(Find<ToggleSwitch>("SwitchBackStitches")->isChecked());

  // The window uses the settings file the fixture chose.
  EXPECT_EQ(window.SettingsFileName(), ConfigFile());
  ASSERT_TRUE(std::filesystem::exists(ConfigFile()));
  // First start creates the settings file but leaves it at zero bytes, so the defaults are not
  // written out.
  EXPECT_EQ(std::filesystem::file_size(ConfigFile()), 0u);
  EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(StartupTest, StoredSettingsReachTheControlsWithoutBeingChangedBack) {
  // The JSON keys are spelt as the stored settings expect, including threadThik and
  // widthofCrosses.
  WriteFile(
      ConfigFile(),
      R"({"threadThik":0.4,"widthofCrosses":2.5,"heightofCrosses":1.5,"writeBackStitches":true,"stitchLikeCross":true})");
  TFMain& window = ShowWindow();

  EXPECT_EQ(Find<QDoubleSpinBox>("SbCsWidth")->value(), 2.5);
  EXPECT_EQ(Find<QDoubleSpinBox>("SbCsHeight")->value(), 1.5);
  EXPECT_EQ(Find<QDoubleSpinBox>("SbThThik")->value(), 0.4);
  EXPECT_TRUE(Find<ToggleSwitch>("SwitchLikeCross")->isChecked());
  EXPECT_TRUE(Find<ToggleSwitch>("SwitchBackStitches")->isChecked());
  // Filling the controls one by one must not copy half-filled values back into the settings.
  ASSERT_NE(window.TargetSettings(), nullptr);
  // The settings hold floats, so they are compared with float literals; 0.4f is the stored value,
  // not the double 0.4.
  EXPECT_EQ(window.TargetSettings()->ThreadThik(), 0.4f);
  EXPECT_EQ(window.TargetSettings()->WidthOfCrosses(), 2.5f);
  EXPECT_EQ(window.TargetSettings()->HeightOfCrosses(), 1.5f);
  EXPECT_TRUE(window.TargetSettings()->WriteBackStitches());
  EXPECT_TRUE(window.TargetSettings()->StitchLikeCross());
}

TEST_F(StartupTest, SettingsFolderThatCannotBeCreatedIsReportedAndNothingIsWritten) {
  const auto blocker = Root() / "not-a-folder";
  WriteFile(blocker, "a file where the folder should go");
  // A regular file sits where the settings folder should be created, so creating the folder fails.
  TFMain& window = ShowWindow(blocker);

  EXPECT_FALSE(window.Started());
  EXPECT_FALSE(window.isVisible());
  ASSERT_EQ(dialogs->messages.size(), 1u);
  // rfind with a start position of 0 tests whether the string starts with the text, here including
  // a \r\n line break.
  EXPECT_EQ(dialogs->messages[0].rfind("Can not create folder: \r\n", 0), 0u) << dialogs->messages[0];
  EXPECT_NE(dialogs->messages[0].find(" Application will be closed."), std::string::npos);

  window.close();
  // Destroying the window must not write over the blocking file or show a second message.
  this->window.reset();
  EXPECT_EQ(ReadFile(blocker), "a file where the folder should go");
  EXPECT_EQ(dialogs->messages.size(), 1u);
}

TEST_F(StartupTest, DesignPageIsUpWithGridAndInfoBarHiddenAndNoPicture) {
  TFMain& window = ShowWindow();

  EXPECT_EQ(window.windowTitle(), QString());
  // The window opens at exactly its client width and height constants.
  EXPECT_EQ(window.size(), QSize(TFMain::ClientWidth, TFMain::ClientHeight));
  EXPECT_EQ(Find<QStackedWidget>("TabControl1")->currentWidget(), Find<QWidget>("tabImage"));
  // The colour grid and the information bar both stay hidden while no design is open.
  EXPECT_FALSE(Find<QWidget>("Grid1")->isVisible());
  EXPECT_FALSE(Find<QWidget>("Panel1")->isVisible());
  EXPECT_TRUE(Find<QWidget>("pnlControls")->isVisible());
  EXPECT_EQ(window.Session().CurrentDesign(), nullptr);
}

TEST_F(StartupTest, DesignPageControlsHaveTheirTextsAndSizes) {
  ShowWindow();

  // Heights, widths and column sizes are fixed pixel values, so a layout change shows up here.
  EXPECT_EQ(Find<QWidget>("pnlControls")->height(), 59);
  EXPECT_EQ(Find<QAbstractButton>("btnOpen")->text(), "Open");
  EXPECT_EQ(Find<QAbstractButton>("btnOpen")->width(), 105);
  EXPECT_EQ(Find<QAbstractButton>("btnConvert")->text(), "Convert");
  EXPECT_EQ(Find<QAbstractButton>("btnConvert")->width(), 129);
  EXPECT_LT(Find<QWidget>("btnOpen")->x(), Find<QWidget>("btnConvert")->x());

  auto* grid = Find<QTableWidget>("Grid1");
  EXPECT_EQ(grid->width(), 206);
  ASSERT_EQ(grid->columnCount(), 3);
  const std::pair<const char*, int> columns[] = {{"Colors", 52}, {"Name", 70}, {"Count", 51}};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), columns[c].first);
    EXPECT_EQ(grid->columnWidth(c), columns[c].second);
  }
  // Columns can be dragged into a new order, and the first column can be resized by the user.
  EXPECT_TRUE(grid->horizontalHeader()->sectionsMovable());
  EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_TRUE(grid->showGrid());

  // The information bar's labels in their order, value labels empty until a design is open.
  auto* bar = Find<QWidget>("Panel1");
  EXPECT_EQ(bar->height(), 29);
  QStringList texts;
  for (int i = 0; i < bar->layout()->count(); ++i) {
    if (auto* label = qobject_cast<QLabel*>(bar->layout()->itemAt(i)->widget())) {
      // Named labels are listed as <objectName> and unnamed ones by their text, so fixed captions
      // and value slots can be checked in one list.
      texts << (label->objectName().isEmpty() ? label->text() : "<" + label->objectName() + ">");
    }
  }
  EXPECT_EQ(texts, QStringList({"Palette", "<LabelColor>", "Colors Used", "<LabelColorCount>", "Size",
                                "<LabelWidth>", "  x ", "<LabelHeight>", "<LabelHoopFit>"}));
  for (const char* value : {"LabelColor", "LabelColorCount", "LabelWidth", "LabelHeight", "LabelHoopFit"}) {
    // Text that is only whitespace counts as empty.
    EXPECT_TRUE(Find<QLabel>(value)->text().trimmed().isEmpty()) << value;
  }
}

}  // namespace
}  // namespace moraveen::test
