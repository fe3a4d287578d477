// Convert refuses before its save dialog when it would write nothing sound: settings that do not
// convert, or a design with nothing to stitch.

#include <QDoubleSpinBox>
#include <ostream>

#include "WindowFixture.h"
#include "window/ToggleSwitch.h"

namespace moraveen::test {
namespace {

namespace fs = std::filesystem;

// Three by two cells, one colour, nothing stitched yet.
DesignFileBuilder Unstitched() {
  // Every case calls this afresh and adds its own cells or back stitches, so each starts from the
  // same three-by-two design with one colour and no cell in use.
  return DesignFileBuilder()
      .Version(6)
      .Size(3, 2)
      .PaletteName("Test Palette")
      .CharsName("Standard Art Symbole")
      .Color("Red", "R1", 0xFF0000, 0);
}

// One row of the table below: the name becomes the test's name and is what PrintTo shows; an empty
// message means Convert must ask once for a file and write it.
struct StitchlessCase {
  const char* name;
  DesignFileBuilder design;
  bool writeBackStitches;
  std::string message;  // empty: the design converts
  friend void PrintTo(const StitchlessCase& c, std::ostream* os) { *os << c.name; }
};

class StitchlessDesignTest : public WindowFixture, public testing::WithParamInterface<StitchlessCase> {};

TEST_P(StitchlessDesignTest, SaysSoInsteadOfWritingAnEmptyFile) {
  ShowWindow();
  // The switch is clicked before the design opens, so the setting is in force when the design is
  // sewn.
  if (GetParam().writeBackStitches) Click("SwitchBackStitches");
  OpenDesign(WriteDesign("empty.xkvp", GetParam().design));
  // The stream after the assertion only runs on failure, so front() is reached only when a message
  // exists.
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();

  const fs::path target = Root() / "empty.pes";
  const bool converts = GetParam().message.empty();
  // A refused design never reaches the save dialog, so only converting cases queue an answer; a
  // refused case must leave saveRequests empty and no file at the target.
  if (converts) dialogs->saveAnswers.push_back(target.string());
  Click("btnConvert");

  EXPECT_EQ(dialogs->saveRequests.size(), converts ? 1u : 0u);
  EXPECT_EQ(dialogs->messages, converts ? std::vector<std::string>{} : std::vector{GetParam().message});
  EXPECT_EQ(fs::exists(target), converts);
  if (converts) {
    // The first eight bytes carry the PES signature the test expects at the start of the written
    // file.
    EXPECT_EQ(ReadFile(target).substr(0, 8), "#PES0001");
  }
}

constexpr const char* NoFullStitch =
    "empty.xkv has nothing to stitch: none of its cells holds a full stitch.";

// The two back-stitch cases differ only in writeBackStitches: off is refused with its own message,
// on converts; quarter stitches are refused even with back stitches on.
INSTANTIATE_TEST_SUITE_P(
    Window, StitchlessDesignTest,
    testing::Values(
        StitchlessCase{"no_cell_in_use", Unstitched(), false, NoFullStitch},
        StitchlessCase{"no_cells_at_all_and_so_no_picture",
                       DesignFileBuilder().Size(0, 0).CharsName("Standard Art Symbole"), false, NoFullStitch},
        StitchlessCase{"quarter_stitches_only", Unstitched().QuarterCell(1, 1, 0), true, NoFullStitch},
        StitchlessCase{
            "back_stitches_only_and_not_written", Unstitched().BackStitch(0, 0, 2, 0, 0x0000FF), false,
            "empty.xkv has nothing to stitch: it has only back stitches, and Write Backstitches is "
            "off in the settings."},
        StitchlessCase{"back_stitches_only_and_written", Unstitched().BackStitch(0, 0, 2, 0, 0x0000FF), true,
                       ""},
        StitchlessCase{"one_cell_in_use", Unstitched().Cell(2, 1, 0), false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedSettingsCase {
  const char* name;
  const char* control;
  double value;
  std::string message;
  friend void PrintTo(const RefusedSettingsCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedSettingsTest : public WindowFixture, public testing::WithParamInterface<RefusedSettingsCase> {};

TEST_P(RefusedSettingsTest, NamesTheProblemBeforeAnyDialog) {
  ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  // The spin box is found by object name and set before Convert, so the check runs on the changed
  // setting and must stop before any save request.
  Find<QDoubleSpinBox>(GetParam().control)->setValue(GetParam().value);
  Click("btnConvert");

  EXPECT_TRUE(dialogs->saveRequests.empty());
  // Each message is a shared first line, a CRLF, then the setting's own problem.
  EXPECT_EQ(dialogs->messages, std::vector{GetParam().message});
}

INSTANTIATE_TEST_SUITE_P(
    Window, RefusedSettingsTest,
    testing::Values(
        RefusedSettingsCase{"thread_the_conversion_refuses", "SbThThik", 0.0,
                            "Nothing was converted: the settings need a change first.\r\n"
                            "Machine thread thickness 0 mm is too small: it must be at least 0.1 mm"},
        // The conversion itself would take it and put every cell on one spot.
        RefusedSettingsCase{"zero_width_the_settings_page_refuses", "SbCsWidth", 0.0,
                            "Nothing was converted: the settings need a change first.\r\n"
                            "Cross width 0 mm is too small: it must be more than 0 mm"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moraveen::test

namespace moraveen::test {
namespace {

// A design whose name has an embroidery extension: Convert proposes, and the user accepts, the
// design itself.
TEST_F(WindowFixture, ConvertNeverWritesOverTheOpenDesign) {
  ShowWindow();
  const fs::path design = WriteDesign("odd.pes", Unstitched().Cell(0, 0, 0));
  // The bytes are kept first, so the final check shows the refusal left the design exactly as it
  // was.
  const std::string before = ReadFile(design);
  OpenDesign(design.string());
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();

  dialogs->saveAnswers.push_back(design.string());
  Click("btnConvert");
  ASSERT_EQ(dialogs->messages.size(), 1u);
  // Only the phrase is checked, and the whole message is printed if it is absent.
  EXPECT_NE(dialogs->messages[0].find("it is the input"), std::string::npos) << dialogs->messages[0];
  EXPECT_EQ(ReadFile(design), before);
}

}  // namespace
}  // namespace moraveen::test
