// The settings page's "Sewing" group: its options live in Options.json beside the settings file,
// which keeps its bytes, and Convert sews with them.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <nlohmann/json.hpp>

#include "WindowFixture.h"
#include "formats/PecStitchData.h"
#include "settings/OptionsFile.h"

namespace moraveen::test {
namespace {

using SewingGroupTest = WindowFixture;

nlohmann::json StoredOptions(const std::filesystem::path& appData) {
  const std::string text = ReadFile(OptionsFileName(appData));
  return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
}

TEST_F(SewingGroupTest, ChangesAreStoredBesideTheSettingsWhichKeepTheirBytes) {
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
  EXPECT_FALSE(trimMm->isEnabled());

  order->setChecked(true);
  lock->setChecked(true);
  trim->setChecked(true);
  EXPECT_TRUE(trimMm->isEnabled());
  trimMm->setValue(4.5);
  // The window keeps its other choices in the same file.
  const auto sewingKeys = [this] {
    nlohmann::json stored = StoredOptions(AppData());
    nlohmann::json sewing = nlohmann::json::object();
    for (const char* key : {"optimizeOrder", "lockStitches", "trimJumpsMm"}) {
      if (stored.contains(key)) sewing[key] = stored[key];
    }
    return sewing;
  };
  EXPECT_EQ(sewingKeys(),
            (nlohmann::json{{"optimizeOrder", true}, {"lockStitches", true}, {"trimJumpsMm", 4.5}}));

  // Switched off, an option leaves no key behind.
  lock->setChecked(false);
  trim->setChecked(false);
  EXPECT_EQ(sewingKeys(), (nlohmann::json{{"optimizeOrder", true}}));
  window->close();
  EXPECT_EQ(ReadFile(ConfigFile()), settingsBefore);
}

TEST_F(SewingGroupTest, ShowsTheStoredOptionsAndKeepsOtherKeys) {
  WriteFile(OptionsFileName(AppData()), R"({"recentFiles":["a.xkv"],"lockStitches":true,"trimJumpsMm":2.5})");
  ShowWindow();
  EXPECT_FALSE(Find<QCheckBox>("CheckOptimizeOrder")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("CheckLockStitches")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("CheckTrimJumps")->isChecked());
  EXPECT_EQ(Find<QDoubleSpinBox>("SbTrimJumpsMm")->value(), 2.5);

  Find<QCheckBox>("CheckLockStitches")->setChecked(false);
  EXPECT_EQ(StoredOptions(AppData()), (nlohmann::json{{"recentFiles", {"a.xkv"}}, {"trimJumpsMm", 2.5}}));
}

TEST_F(SewingGroupTest, ConvertSewsWithTheGroupsOptions) {
  // One colour in two far corners: the conversion jumps between them.
  const std::string design =
      WriteDesign("corners.xkv", TwoColourDesign().Size(12, 2).Cell(0, 0, 0).Cell(11, 1, 0));
  ShowWindow();
  OpenDesign(design);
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
  EXPECT_EQ(trimsIn("trimmed.pes", true), 1);
  EXPECT_TRUE(dialogs->messages.empty());
}

}  // namespace
}  // namespace moraveen::test
