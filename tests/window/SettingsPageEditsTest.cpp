// The settings page on its own: it shows the options it is given without reporting an edit, and
// each control reports a change to its own option and to nothing else.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "window/SettingsPage.h"

namespace moraveen::test {
namespace {

// What the page edits of the options, to a tenth of a micrometre.
struct Edited {
  // Lengths in tenths of a micrometre, so floats compare as whole numbers and noise below that
  // scale is ignored.
  long width, height, thread;
  bool cross, back, rotate, marks;
  SewingOptions sewing;
  friend bool operator==(const Edited&, const Edited&) = default;
  // Lets gtest print an Edited in failure messages; of the sewing options only lockStitches is
  // printed.
  friend void PrintTo(const Edited& e, std::ostream* os) {
    *os << "cross " << e.width << " x " << e.height << ", thread " << e.thread << ", like cross " << e.cross
        << ", back " << e.back << ", rotate " << e.rotate << ", marks " << e.marks << ", lock "
        << e.sewing.lockStitches;
  }
};

Edited Of(const ConversionOptions& o) {
  // Millimetres times 10000, rounded: 1.81f, a float slightly off 1.81, becomes 18100.
  const auto tenths = [](float mm) { return std::lround(mm * 10000); };
  return {tenths(o.settings.WidthOfCrosses()),
          tenths(o.settings.HeightOfCrosses()),
          tenths(o.settings.ThreadThik()),
          o.settings.StitchLikeCross(),
          o.settings.WriteBackStitches(),
          o.hoop.rotate,
          o.hoop.marks,
          o.sewing};
}

template <typename T>
T* Find(const QWidget& page, const char* name) {
  T* found = page.findChild<T*>(QString::fromLatin1(name));
  // A missing widget is recorded as a non-fatal failure naming it, and the null pointer is still
  // returned.
  EXPECT_NE(found, nullptr) << name;
  return found;
}

struct Recorder {
  // Collects each OptionsChange the page sends through edited, in the order sent; only changes
  // after the recorder is built are seen.
  explicit Recorder(SettingsPage& page) {
    QObject::connect(&page, &SettingsPage::edited,
                     [this](const OptionsChange& change) { edits.push_back(change); });
  }
  std::vector<OptionsChange> edits;
};

TEST(SettingsPageAlone, ShowsTheOptionsWithoutReportingAnEdit) {
  SettingsPage page(SewingOptions{});
  Recorder recorder(page);
  ConversionOptions options;
  options.settings.SetWidthOfCrosses(1.81f);
  options.settings.SetHeightOfCrosses(2.5f);
  options.settings.SetThreadThik(0.4f);
  options.settings.SetStitchLikeCross(true);
  options.settings.SetWriteBackStitches(true);
  options.hoop.rotate = true;
  options.hoop.marks = false;

  page.ShowOptions(options);

  // Showing options must send no edit, or loading them would look like the user changing them.
  EXPECT_TRUE(recorder.edits.empty());
  EXPECT_NEAR(Find<QDoubleSpinBox>(page, "SbCsWidth")->value(), 1.81, 1e-9);
  EXPECT_NEAR(Find<QDoubleSpinBox>(page, "SbCsHeight")->value(), 2.5, 1e-9);
  EXPECT_NEAR(Find<QDoubleSpinBox>(page, "SbThThik")->value(), 0.4, 1e-9);
  EXPECT_TRUE(Find<QAbstractButton>(page, "SwitchLikeCross")->isChecked());
  // The shape label follows the cross switch.
  EXPECT_EQ(Find<QLabel>(page, "stitchShape")->text(), "Cross");
  EXPECT_TRUE(Find<QAbstractButton>(page, "SwitchBackStitches")->isChecked());
  EXPECT_TRUE(Find<QAbstractButton>(page, "SwitchRotate")->isChecked());
  EXPECT_FALSE(Find<QAbstractButton>(page, "SwitchMarks")->isChecked());
}

// A control edit paired with the same change made directly on default options; the name serves for
// printing and for the generated test name.
struct EditCase {
  const char* name;
  std::function<void(SettingsPage&)> edit;
  std::function<void(ConversionOptions&)> expected;  // on the defaults
  friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsPageEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(SettingsPageEdits, ReportOnlyTheirOwnOption) {
  SettingsPage page(SewingOptions{});
  page.ShowOptions(ConversionOptions{});
  // The recorder is connected after the defaults are shown, so only the edit's own changes are
  // caught.
  Recorder recorder(page);

  GetParam().edit(page);

  ASSERT_FALSE(recorder.edits.empty());
  ConversionOptions edited;
  // Replaying every recorded change onto fresh defaults and comparing with defaults plus the one
  // expected change shows the control touched its own option and no other: a stray write to any
  // field Of compares would differ.
  for (const OptionsChange& change : recorder.edits) change(edited);
  ConversionOptions expected;
  // The toggle cases flip whatever the default is, while rotate and marks set fixed values, so
  // those two hold only if rotate starts off and marks on.
  GetParam().expected(expected);
  EXPECT_EQ(Of(edited), Of(expected));
}

void Spin(SettingsPage& page, const char* name, double value) {
  Find<QDoubleSpinBox>(page, name)->setValue(value);
}
void Click(SettingsPage& page, const char* name) { Find<QAbstractButton>(page, name)->click(); }

INSTANTIATE_TEST_SUITE_P(
    EachControl, SettingsPageEdits,
    ::testing::Values(
        EditCase{"cross width", [](SettingsPage& p) { Spin(p, "SbCsWidth", 3.25); },
                 [](ConversionOptions& o) { o.settings.SetWidthOfCrosses(3.25f); }},
        EditCase{"cross height", [](SettingsPage& p) { Spin(p, "SbCsHeight", 1.5); },
                 [](ConversionOptions& o) { o.settings.SetHeightOfCrosses(1.5f); }},
        EditCase{"thread thickness", [](SettingsPage& p) { Spin(p, "SbThThik", 0.7); },
                 [](ConversionOptions& o) { o.settings.SetThreadThik(0.7f); }},
        EditCase{"14 count sets both sides",
                 [](SettingsPage& p) {
                   // The fabric count box is found by its accessible name; if several share it,
                   // the last one wins.
                   QComboBox* count = nullptr;
                   for (QComboBox* box : p.findChildren<QComboBox*>())
                     if (box->accessibleName() == "Fabric count") count = box;
                   ASSERT_NE(count, nullptr);
                   // activated is emitted by hand as a user's pick sends it, since setCurrentIndex
                   // alone does not emit activated in Qt.
                   emit count->activated(count->findText(QStringLiteral("14 count")));
                 },
                 [](ConversionOptions& o) {
                   o.settings.SetWidthOfCrosses(1.81f);  // 25.4 mm / 14, as the box holds it
                   o.settings.SetHeightOfCrosses(1.81f);
                 }},
        EditCase{"stitch like cross", [](SettingsPage& p) { Click(p, "SwitchLikeCross"); },
                 [](ConversionOptions& o) { o.settings.SetStitchLikeCross(!o.settings.StitchLikeCross()); }},
        EditCase{
            "back stitches", [](SettingsPage& p) { Click(p, "SwitchBackStitches"); },
            [](ConversionOptions& o) { o.settings.SetWriteBackStitches(!o.settings.WriteBackStitches()); }},
        EditCase{"rotate", [](SettingsPage& p) { Click(p, "SwitchRotate"); },
                 [](ConversionOptions& o) { o.hoop.rotate = true; }},
        EditCase{"marks", [](SettingsPage& p) { Click(p, "SwitchMarks"); },
                 [](ConversionOptions& o) { o.hoop.marks = false; }},
        EditCase{"sewing group",
                 [](SettingsPage& p) { Find<QCheckBox>(p, "CheckLockStitches")->setChecked(true); },
                 [](ConversionOptions& o) { o.sewing.lockStitches = true; }}),
    [](const ::testing::TestParamInfo<EditCase>& info) {
      // gtest names allow only letters, digits and underscores, so "14 count sets both sides"
      // becomes "14_count_sets_both_sides".
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace moraveen::test
