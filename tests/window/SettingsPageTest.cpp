// The settings page's controls, the settings object behind them, and saving at shutdown.

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QTest>

#include "WindowFixture.h"
#include "window/ToggleSwitch.h"

namespace moraveen::test {
namespace {

using SettingsPageTest = WindowFixture;

// The exact bytes saved with unchanged settings: 0.300000011920929 is the float 0.3f written with
// 15 significant digits, while 3 is exact and prints bare.
constexpr const char* DefaultJson =
    R"({"threadThik":0.300000011920929,"widthofCrosses":3,"heightofCrosses":3,"writeBackStitches":false,"stitchLikeCross":false})";

TEST_F(SettingsPageTest, ListHasItsRowsWithLabelsAndControls) {
  ShowWindow();
  auto* list = Find<QListWidget>("lbSettings");
  ASSERT_EQ(list->count(), 7);
  // Per row: its object name, the text of its first label, the controls that must be inside it,
  // and whether the list item is selectable; only the rows holding a single switch are.
  const struct {
    const char* row;
    const char* label;
    std::vector<const char*> controls;
    bool selectable;
  } rows[] = {
      {"lbiCrossSize",
       "Cross Stitch Size",
       {"SbCsWidth", "SbCsHeight", "LabelCsWidthProblem", "LabelCsHeightProblem"},
       false},
      {"LbiThread", "Machine Thread Thickness", {"SbThThik", "LabelThThikProblem"}, false},
      {"LbiStitchLike", "Stitch like Cross/Rectangle", {"SwitchLikeCross"}, true},
      {"LbiStitchKinds", "Write Backstitches", {"SwitchBackStitches"}, true},
      {"LbiHoop", "Hoop", {"HoopSizes"}, false},
      {"LbiRotate", "Turn the design to fit the hoop", {"SwitchRotate"}, true},
      {"LbiMarks", "Alignment marks on split parts", {"SwitchMarks"}, true},
  };
  for (int i = 0; i < 7; ++i) {
    // Each row's content is a widget placed on the item, so null here means the item has no widget
    // of its own.
    QWidget* row = list->itemWidget(list->item(i));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->objectName(), rows[i].row);
    const auto labels = row->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front()->text(), rows[i].label);
    for (const char* control : rows[i].controls) {
      // Controls are searched inside the row widget, so one placed in another row fails here.
      EXPECT_NE(row->findChild<QWidget*>(control), nullptr) << rows[i].row << " lacks " << control;
    }
    EXPECT_EQ((list->item(i)->flags() & Qt::ItemIsSelectable) != 0, rows[i].selectable) << rows[i].row;
  }

  // Width, "X", height, in this order.
  QWidget* sizes = list->itemWidget(list->item(0));
  QList<QLabel*> labels = sizes->findChildren<QLabel*>();
  // Dropping the problem labels leaves the row's caption and the "X"; the caption comes first, so
  // the "X" is expected at index 1.
  labels.removeIf([](const QLabel* label) { return label->objectName().endsWith("Problem"); });
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[1]->text(), "X");
  QLayout* layout = sizes->layout();
  // Layout indices give the order on screen: width box before "X", "X" before height box.
  EXPECT_LT(layout->indexOf(sizes->findChild<QWidget*>("SbCsWidth")), layout->indexOf(labels[1]));
  EXPECT_LT(layout->indexOf(labels[1]), layout->indexOf(sizes->findChild<QWidget*>("SbCsHeight")));
}

// Cross sizes take two decimals, for the sizes of fabric counts (14 count: 1.81 mm).
TEST_F(SettingsPageTest, SpinBoxesTakeTenthsOrHundredthsFromZeroToHundred) {
  ShowWindow();
  for (const auto& [name, decimals] :
       {std::pair{"SbCsWidth", 2}, std::pair{"SbCsHeight", 2}, std::pair{"SbThThik", 1}}) {
    auto* spin = Find<QDoubleSpinBox>(name);
    EXPECT_EQ(spin->decimals(), decimals) << name;
    EXPECT_EQ(spin->singleStep(), 0.1) << name;
    EXPECT_EQ(spin->minimum(), 0.0) << name;
    EXPECT_EQ(spin->maximum(), 100.0) << name;
  }
}

TEST_F(SettingsPageTest, ChangingOneControlWritesOnlyItsSetting) {
  TFMain& window = ShowWindow();
  // TargetSettings is the settings object the controls write into.
  TTargetSettings* settings = window.TargetSettings();
  ASSERT_NE(settings, nullptr);
  // Values the controls do not show: a change elsewhere must leave them alone.
  settings->SetWidthOfCrosses(9.25f);
  settings->SetThreadThik(0.25f);
  settings->SetWriteBackStitches(true);

  // Setting the height writes the height alone: the width, thread and back-stitch values written
  // straight onto the object stay, though the boxes never showed them.
  Find<QDoubleSpinBox>("SbCsHeight")->setValue(2.2);
  EXPECT_EQ(settings->HeightOfCrosses(), 2.2f);
  EXPECT_EQ(settings->WidthOfCrosses(), 9.25f);
  EXPECT_EQ(settings->ThreadThik(), 0.25f);
  EXPECT_TRUE(settings->WriteBackStitches());
  EXPECT_FALSE(settings->StitchLikeCross());

  Find<ToggleSwitch>("SwitchLikeCross")->click();
  EXPECT_TRUE(settings->StitchLikeCross());
  EXPECT_TRUE(settings->WriteBackStitches());
  // The switch still shows off, since the direct write above did not reach it, so this first click
  // turns it on and writes true, the value already held; the next click writes false.
  Find<ToggleSwitch>("SwitchBackStitches")->click();
  EXPECT_TRUE(settings->WriteBackStitches()) << "the switch went on, as the settings already were";
  Find<ToggleSwitch>("SwitchBackStitches")->click();
  EXPECT_FALSE(settings->WriteBackStitches());
  // An edited box writes what it shows: 0.3 and a step.
  Find<QDoubleSpinBox>("SbThThik")->stepUp();
  // The box showed the default 0.3, not the 0.25 written directly, so one step of 0.1 writes 0.4f.
  EXPECT_EQ(settings->ThreadThik(), 0.4f);
  EXPECT_EQ(settings->WidthOfCrosses(), 9.25f);
}

// A stored 0.25 shown as 0.3 by the one-decimal box must keep its exact value through edits of
// other controls and into the file saved on close.
TEST_F(SettingsPageTest, AValueFinerThanItsBoxSurvivesOtherChangesAndTheClose) {
  WriteFile(
      ConfigFile(),
      R"({"threadThik":0.25,"widthofCrosses":3,"heightofCrosses":3,"writeBackStitches":false,"stitchLikeCross":false})");
  TFMain& window = ShowWindow();
  EXPECT_EQ(Find<QDoubleSpinBox>("SbThThik")->text(), "0.3 mm") << "the box rounds what it shows";

  Find<QDoubleSpinBox>("SbCsWidth")->setValue(3.5);
  Find<ToggleSwitch>("SwitchBackStitches")->click();
  EXPECT_EQ(window.TargetSettings()->ThreadThik(), 0.25f);
  window.close();

  // 0.25 and 3.5 are exact in float, so they print without the long tail 0.3f gets.
  EXPECT_EQ(
      ReadFile(ConfigFile()),
      R"({"threadThik":0.25,"widthofCrosses":3.5,"heightofCrosses":3,"writeBackStitches":true,"stitchLikeCross":false})");
}

// What the user sets, in which mode, and the problem shown beside the field (none: no label shows).
struct ProblemCase {
  const char* name;
  const char* control;
  double value;
  // True switches to cross mode before the value is set; the window starts in rectangle mode.
  bool likeCross;
  // The one problem label expected visible, or null when every label must stay hidden and empty.
  const char* problemLabel;
  std::string problem;
  friend void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsProblemTest : public WindowFixture, public testing::WithParamInterface<ProblemCase> {};

TEST_P(SettingsProblemTest, ShowsTheProblemBesideItsField) {
  ShowWindow();
  // The settings page is brought forward so a problem label can be visible at all.
  Click("SbSettings");
  if (GetParam().likeCross) Click("SwitchLikeCross");
  Find<QDoubleSpinBox>(GetParam().control)->setValue(GetParam().value);

  const std::pair<const char*, const char*> beside[] = {{"LabelCsWidthProblem", "SbCsWidth"},
                                                        {"LabelCsHeightProblem", "SbCsHeight"},
                                                        {"LabelThThikProblem", "SbThThik"}};
  for (const auto& [name, field] : beside) {
    auto* label = Find<QLabel>(name);
    ASSERT_NE(label, nullptr) << name;
    // A label is expected only when its name matches the case's label; every other one must be
    // hidden and empty.
    const bool expected = GetParam().problemLabel != nullptr && std::string(name) == GetParam().problemLabel;
    EXPECT_EQ(label->isVisible(), expected) << name;
    EXPECT_EQ(label->text().toStdString(), expected ? GetParam().problem : "") << name;
    if (!expected) continue;
    // Below the controls of its row and not cut off by the list.
    auto* list = Find<QListWidget>("lbSettings");
    // The field is searched in the label's parent row, so a label placed in another row fails
    // here.
    auto* control = label->parentWidget()->findChild<QWidget*>(field);
    ASSERT_NE(control, nullptr) << name << " is not in the row of " << field;
    // The label's top at or below the control's bottom puts it under the controls.
    EXPECT_GE(label->geometry().top(), control->geometry().bottom());
    // qWaitFor polls while the layout settles; the label's bottom, mapped into the viewport, must
    // not pass the viewport height, or the list would clip it.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return label->mapTo(list->viewport(), QPoint(0, label->height())).y() <= list->viewport()->height();
    }));
  }
}

// Boundaries: a thread of 0.1 passes and 0 fails; any width above 0 passes; in rectangle mode the
// height must reach the default thread of 0.3, a rule cross mode drops; a thread of 3.5 above the
// default height of 3 is reported beside the height.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsProblemTest,
    testing::Values(
        ProblemCase{"thread_of_a_tenth_is_accepted", "SbThThik", 0.1, false, nullptr, ""},
        ProblemCase{"thread_below_a_tenth", "SbThThik", 0.0, false, "LabelThThikProblem",
                    "Machine thread thickness 0 mm is too small: it must be at least 0.1 mm"},
        ProblemCase{"width_of_a_tenth_is_accepted", "SbCsWidth", 0.1, false, nullptr, ""},
        ProblemCase{"zero_width", "SbCsWidth", 0.0, false, "LabelCsWidthProblem",
                    "Cross width 0 mm is too small: it must be more than 0 mm"},
        ProblemCase{"zero_height_in_cross_mode", "SbCsHeight", 0.0, true, "LabelCsHeightProblem",
                    "Cross height 0 mm is too small: it must be more than 0 mm"},
        ProblemCase{"height_below_thread_in_rectangle_mode", "SbCsHeight", 0.2, false, "LabelCsHeightProblem",
                    "Cross height 0.2 mm is less than the machine thread thickness 0.3 mm: a rectangle fill "
                    "would have no passes"},
        ProblemCase{"height_below_thread_in_cross_mode_is_accepted", "SbCsHeight", 0.2, true, nullptr, ""},
        ProblemCase{"height_equal_to_thread_is_accepted", "SbCsHeight", 0.3, false, nullptr, ""},
        ProblemCase{"thread_above_height_in_rectangle_mode", "SbThThik", 3.5, false, "LabelCsHeightProblem",
                    "Cross height 3 mm is less than the machine thread thickness 3.5 mm: a rectangle fill "
                    "would have no passes"}),
    [](const auto& info) { return std::string(info.param.name); });

// The problem is recomputed on every change: cross mode clears the height problem, rectangle mode
// restores it, and a thread lowered to 0.2, equal to the height, clears it and empties its text.
TEST_F(SettingsPageTest, ProblemFollowsEveryChange) {
  ShowWindow();
  Click("SbSettings");
  auto* problem = Find<QLabel>("LabelCsHeightProblem");
  Find<QDoubleSpinBox>("SbCsHeight")->setValue(0.2);
  EXPECT_TRUE(problem->isVisible());
  Click("SwitchLikeCross");
  EXPECT_FALSE(problem->isVisible()) << "a cross needs no passes";
  Click("SwitchLikeCross");
  EXPECT_TRUE(problem->isVisible());
  Find<QDoubleSpinBox>("SbThThik")->setValue(0.2);
  EXPECT_FALSE(problem->isVisible());
  EXPECT_EQ(problem->text(), "");
}

TEST_F(SettingsPageTest, ProblemStaysWholeInANarrowWindow) {
  TFMain& window = ShowWindow();
  Click("SbSettings");
  auto* list = Find<QListWidget>("lbSettings");
  auto* label = Find<QLabel>("LabelCsHeightProblem");
  // The problem appears while the list is wide; the window narrows afterwards.
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->width() == list->maximumWidth(); }));
  Find<QDoubleSpinBox>("SbCsHeight")->setValue(0.2);
  window.resize(window.minimumSize());

  const auto bottom = [&] { return label->mapTo(list->viewport(), QPoint(0, label->height())).y(); };
  // Wrapped onto as many lines as it needs, above the next row, inside the list.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    // heightForWidth gives the height the wrapped text needs at the current width; a smaller label
    // would cut lines off.
    return label->width() < label->fontMetrics().horizontalAdvance(label->text()) &&
           label->height() >= label->heightForWidth(label->width()) &&
           bottom() <= list->visualItemRect(list->item(1)).top() && bottom() <= list->viewport()->height();
  }));
}

TEST_F(SettingsPageTest, StoredValuesAreJudgedAsStoredNotAsTheBoxesShowThem) {
  WriteFile(
      ConfigFile(),
      R"({"threadThik":0.04,"widthofCrosses":0.04,"heightofCrosses":3,"writeBackStitches":false,"stitchLikeCross":false})");
  ShowWindow();
  Click("SbSettings");
  // The thread problem quotes the stored 0.04, not the 0.0 the box shows.
  EXPECT_TRUE(Find<QLabel>("LabelThThikProblem")->isVisible());
  EXPECT_EQ(Find<QLabel>("LabelThThikProblem")->text(),
            "Machine thread thickness 0.04 mm is too small: it must be at least 0.1 mm");
  // 0.04 mm shows as 0.0 but is a width all the same.
  EXPECT_EQ(Find<QLabel>("LabelCsWidthProblem")->text(), "");
  EXPECT_FALSE(Find<QLabel>("LabelCsWidthProblem")->isVisible());
}

TEST_F(SettingsPageTest, StitchShapeSwitchSaysWhichShapeItStandsFor) {
  ShowWindow();
  auto* shape = Find<QLabel>("stitchShape");
  ASSERT_NE(shape, nullptr);
  // The window starts in rectangle mode.
  EXPECT_EQ(shape->text(), "Rectangle");
  Find<ToggleSwitch>("SwitchLikeCross")->click();
  EXPECT_EQ(shape->text(), "Cross");
  EXPECT_TRUE(window->TargetSettings()->StitchLikeCross());
}

TEST_F(SettingsPageTest, ClosingSavesTheExactDocument) {
  ShowWindow();
  window->close();
  // With no edits, closing writes exactly the defaults in DefaultJson.
  EXPECT_EQ(ReadFile(ConfigFile()), DefaultJson);
}

TEST_F(SettingsPageTest, ExitSavesChangedValuesOnceAndDestructionFindsNothingToDo) {
  TFMain& window = ShowWindow();
  Find<QDoubleSpinBox>("SbCsWidth")->setValue(3.1);
  Find<QDoubleSpinBox>("SbThThik")->setValue(0.4);
  Find<ToggleSwitch>("SwitchLikeCross")->click();
  Click("sbExit");

  EXPECT_FALSE(window.isVisible());
  // Exit saves and then releases the settings object, so TargetSettings reads null.
  EXPECT_EQ(window.TargetSettings(), nullptr);
  // 3.09999990463257 and 0.400000005960464 are 3.1f and 0.4f written with 15 significant digits.
  EXPECT_EQ(
      ReadFile(ConfigFile()),
      R"({"threadThik":0.400000005960464,"widthofCrosses":3.09999990463257,"heightofCrosses":3,"writeBackStitches":false,"stitchLikeCross":true})");

  // The file is removed before the window is destroyed; its absence afterwards shows destruction
  // does not save again.
  std::filesystem::remove(ConfigFile());
  this->window.reset();
  EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
}

TEST_F(SettingsPageTest, ClosingReleasesTheOpenDesign) {
  TFMain& window = ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  ASSERT_NE(window.Session().CurrentDesign(), nullptr);
  window.close();
  // Closing drops the design, its colour symbol list and its file.
  EXPECT_EQ(window.Session().CurrentDesign(), nullptr);
  EXPECT_EQ(window.Session().ColorSymbolList(), nullptr);
  EXPECT_EQ(window.Session().CurrentDesignFile(), nullptr);
}

TEST_F(SettingsPageTest, SettingsThatCannotBeSavedAreReportedAndTheWindowStillCloses) {
  TFMain& window = ShowWindow();
  // A folder where the file should be written.
  std::filesystem::remove(ConfigFile());
  std::filesystem::create_directory(ConfigFile());
  window.close();

  EXPECT_FALSE(window.isVisible());
  // The failure is reported once, naming the file, and the window still hides and releases its
  // settings.
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_NE(dialogs->messages[0].find("Config.cfg"), std::string::npos) << dialogs->messages[0];
  EXPECT_EQ(window.TargetSettings(), nullptr);
}

}  // namespace
}  // namespace moraveen::test
