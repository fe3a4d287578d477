// The settings page's "Sewing" group: its options live in Options.json beside the settings file,
// which keeps its bytes, and Convert sews with them.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <nlohmann/json.hpp>

#include "WindowFixture.h"
#include "formats/pec/PecStitchData.h"
#include "settings/OptionsFile.h"

namespace moraveen::test {
namespace {

using SewingGroupTest = WindowFixture;

nlohmann::json StoredOptions(const std::filesystem::path& appData) {
  // An empty read becomes an empty object, so a test can look up keys before anything was saved;
  // other text must be valid JSON or parse throws.
  const std::string text = ReadFile(OptionsFileName(appData));
  return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
}

TEST_F(SewingGroupTest, ChangesAreStoredBesideTheSettingsWhichKeepTheirBytes) {
  // One run with no edits writes the settings file, whose bytes are kept to prove later sewing
  // edits leave it alone.
  ShowWindow().close();
  const std::string settingsBefore = ReadFile(ConfigFile());
  ASSERT_FALSE(settingsBefore.empty());

  ShowWindow();
  auto* group = Find<QGroupBox>("SewingGroup");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), "Sewing");
  auto* order = Find<QCheckBox>("CheckOptimizeOrder");
  auto* lock = Find<QCheckBox>("CheckLockStitches");
  auto* trim = Find<QCheckBox>("CheckTrimJumps");
  auto* trimMm = Find<QDoubleSpinBox>("SbTrimJumpsMm");
  for (QCheckBox* box : {order, lock, trim}) {
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  }
  ASSERT_NE(trimMm, nullptr);
  // The trim distance stays disabled until trimming is checked.
  EXPECT_FALSE(trimMm->isEnabled());

  order->setChecked(true);
  lock->setChecked(true);
  trim->setChecked(true);
  EXPECT_TRUE(trimMm->isEnabled());
  trimMm->setValue(4.5);
  // The window keeps its other choices in the same file.
  const auto sewingKeys = [this] {
    // Keys absent from the file are left out rather than set to null, so a dropped option shows as
    // a missing key.
    nlohmann::json stored = StoredOptions(AppData());
    nlohmann::json sewing = nlohmann::json::object();
    for (const char* key : {"optimizeOrder", "lockStitches", "trimJumpsMm"}) {
      if (stored.contains(key)) sewing[key] = stored[key];
    }
    return sewing;
  };
  // The trim check box has no key of its own: trimJumpsMm present means trimming is on, as
  // unchecking it below removes that key.
  EXPECT_EQ(sewingKeys(),
            (nlohmann::json{{"optimizeOrder", true}, {"lockStitches", true}, {"trimJumpsMm", 4.5}}));

  // Switched off, an option leaves no key behind.
  lock->setChecked(false);
  trim->setChecked(false);
  EXPECT_EQ(sewingKeys(), (nlohmann::json{{"optimizeOrder", true}}));
  window->close();
  // The settings file keeps every byte it had before the sewing edits.
  EXPECT_EQ(ReadFile(ConfigFile()), settingsBefore);
}

// Options are saved as the user edits them: a save that fails is said under the options, not in a
// box per edit, and the value stays; the next edit that saves clears it.
TEST_F(SewingGroupTest, AnOptionsFileThatCannotBeSavedIsSaidInPlace) {
  ShowWindow();
  std::filesystem::remove(OptionsFile());
  std::filesystem::create_directories(OptionsFile());  // a folder in its place cannot be replaced
  auto* order = Find<QCheckBox>("CheckOptimizeOrder");
  // Flipping whatever the stored state is guarantees an edit and so a save.
  order->setChecked(!order->isChecked());
  const bool edited = order->isChecked();

  EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  auto* problem = Find<QLabel>("LabelSaveProblem");
  // isHidden tests the label's own hidden flag, which holds even when the page holding it is not
  // the one showing.
  EXPECT_FALSE(problem->isHidden());
  EXPECT_TRUE(problem->text().startsWith(QStringLiteral("The options could not be saved: ")))
      << problem->text().toStdString();
  EXPECT_TRUE(problem->text().contains(QString::fromStdString(OptionsFile().string())))
      << problem->text().toStdString();
  // The check box keeps the user's value though the save failed.
  EXPECT_EQ(order->isChecked(), edited);

  std::filesystem::remove(OptionsFile());
  // With the blocking folder gone this edit saves, clears the problem, and the file it writes also
  // carries the earlier order edit.
  Find<QCheckBox>("CheckLockStitches")->click();
  EXPECT_TRUE(problem->isHidden());
  EXPECT_EQ(StoredOptions(AppData())["optimizeOrder"], edited);
}

TEST_F(SewingGroupTest, ShowsTheStoredOptionsAndKeepsOtherKeys) {
  // recentFiles is a key the sewing group does not own.
  WriteFile(OptionsFileName(AppData()), R"({"recentFiles":["a.xkv"],"lockStitches":true,"trimJumpsMm":2.5})");
  ShowWindow();
  EXPECT_FALSE(Find<QCheckBox>("CheckOptimizeOrder")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("CheckLockStitches")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("CheckTrimJumps")->isChecked());
  EXPECT_EQ(Find<QDoubleSpinBox>("SbTrimJumpsMm")->value(), 2.5);

  Find<QCheckBox>("CheckLockStitches")->setChecked(false);
  // Unchecking lock stitches removes its key and keeps the unrelated recentFiles and the trim
  // distance.
  EXPECT_EQ(StoredOptions(AppData()), (nlohmann::json{{"recentFiles", {"a.xkv"}}, {"trimJumpsMm", 2.5}}));
}

TEST_F(SewingGroupTest, ConvertSewsWithTheGroupsOptions) {
  // One colour in two far corners: the conversion jumps between them.
  const std::string design =
      WriteDesign("corners.xkv", TwoColourDesign().Size(12, 2).Cell(0, 0, 0).Cell(11, 1, 0));
  ShowWindow();
  OpenDesign(design);
  // Turns trimming on or off with a 5 mm distance, answers the save dialog with the target path,
  // converts, then decodes the written PEC stitches and counts Trim commands.
  const auto trimsIn = [this](const char* name, bool trimJumps) {
    Find<QCheckBox>("CheckTrimJumps")->setChecked(trimJumps);
    Find<QDoubleSpinBox>("SbTrimJumpsMm")->setValue(5);
    const std::string target = (Root() / name).string();
    dialogs->saveAnswers.push_back(target);
    Click("btnConvert");
    const std::string bytes = ReadFile(target);
    std::int64_t trims = 0;
    DecodePecFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  [&trims](const StitchRecord& r) { trims += r.command == StitchCommand::Trim; });
    return trims;
  };
  EXPECT_EQ(trimsIn("plain.pes", false), 0);
  // Without trimming the jump between the corners leaves no trim; with it, exactly one.
  EXPECT_EQ(trimsIn("trimmed.pes", true), 1);
  EXPECT_TRUE(dialogs->messages.empty());
}

// Widgets are found by what they are called on screen.
template <typename T>
T* Named(const QWidget& window, const char* accessibleName) {
  // Returns the first widget whose accessible name matches, or null when none does.
  for (T* widget : window.findChildren<T*>())
    if (widget->accessibleName() == QString::fromLatin1(accessibleName)) return widget;
  return nullptr;
}

TEST_F(SewingGroupTest, TheStitchStyleIsStoredWithItsPassesAndTopLeg) {
  ShowWindow();
  auto* style = Named<QComboBox>(*window, "Stitch style");
  auto* passes = Named<QComboBox>(*window, "Passes");
  auto* topLeg = Named<QComboBox>(*window, "Top leg");
  ASSERT_TRUE(style && passes && topLeg);
  EXPECT_EQ(style->currentText(), "as-set");
  // The passes box is disabled under the default "as-set" style and enabled once a stitch style is
  // chosen.
  EXPECT_FALSE(passes->isEnabled());

  style->setCurrentIndex(style->findText("cross"));
  EXPECT_TRUE(passes->isEnabled());
  passes->setCurrentIndex(passes->findText("4"));
  // Passes and top leg get activated by hand as a user's pick would send it; the style and the
  // all-stitches box are stored from their value changes alone.
  emit passes->activated(passes->currentIndex());
  topLeg->setCurrentIndex(topLeg->findText("\\"));
  emit topLeg->activated(topLeg->currentIndex());
  Find<QCheckBox>("CheckAllStitches")->setChecked(true);
  // The file holds exactly these four keys and nothing more.
  EXPECT_EQ(
      StoredOptions(AppData()),
      (nlohmann::json{{"stitchStyle", "cross"}, {"passes", 4}, {"topLeg", "\\"}, {"allStitches", true}}));

  // Cross-hand sews each leg once or twice: four passes fall back to its default of two.
  style->setCurrentIndex(style->findText("cross-hand"));
  EXPECT_EQ(passes->currentText(), "2");
  // Passes falls back to 2 and its key is removed, so the fallback is not stored.
  EXPECT_EQ(StoredOptions(AppData()).count("passes"), 0u);
  window->close();
  window.reset();
  // A new window reads the stored style and top leg back.
  ShowWindow();
  EXPECT_EQ(Named<QComboBox>(*window, "Stitch style")->currentText(), "cross-hand");
  EXPECT_EQ(Named<QComboBox>(*window, "Top leg")->currentText(), "\\");
}

TEST_F(SewingGroupTest, AFabricCountSetsTheCrossSizeAndAStyleTooFineForItIsNamedInRed) {
  ShowWindow();
  auto* count = Named<QComboBox>(*window, "Fabric count");
  ASSERT_NE(count, nullptr);
  count->setCurrentIndex(count->findText("14 count"));
  emit count->activated(count->currentIndex());
  // 14 count gives 25.4 / 14 = 1.814 mm, held at two decimals as 1.81 on both sides.
  EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("SbCsWidth")->value(), 1.81);
  EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("SbCsHeight")->value(), 1.81);
  Find<QDoubleSpinBox>("SbCsWidth")->setValue(2.5);
  // A width matching no count turns the count box to "Free size".
  EXPECT_EQ(count->currentText(), "Free size");

  auto* problem = Named<QLabel>(*window, "Stitch style problem");
  ASSERT_NE(problem, nullptr);
  count->setCurrentIndex(count->findText("18 count"));
  emit count->activated(count->currentIndex());
  // Under 18 count the default style raises no problem.
  EXPECT_TRUE(problem->isHidden());
  auto* style = Named<QComboBox>(*window, "Stitch style");
  style->setCurrentIndex(style->findText("cross"));
  EXPECT_FALSE(problem->isHidden());
  // The cross style under 18 count is named in the problem with 0.99 mm; switching to cross-hand
  // clears it.
  EXPECT_NE(problem->text().toStdString().find("0.99 mm"), std::string::npos)
      << problem->text().toStdString();
  style->setCurrentIndex(style->findText("cross-hand"));
  EXPECT_TRUE(problem->isHidden());
}

}  // namespace
}  // namespace moraveen::test
