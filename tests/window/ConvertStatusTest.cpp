// After Convert: the status line says what was written, and the save dialog next time starts in the
// same folder with the same format.

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "WindowFixture.h"
#include "settings/OptionsFile.h"
#include "window/ConvertStatus.h"

namespace moraveen::test {
namespace {

using ConvertStatusTest = WindowFixture;

TEST_F(ConvertStatusTest, SaysWhatWasWrittenAndShowsItsFolder) {
  ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  auto* status = Find<ConvertStatus>("convertStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->isVisible());

  const std::filesystem::path target = Root() / "out" / "rose.pcs";
  std::filesystem::create_directories(target.parent_path());
  dialogs->saveAnswers.push_back(target.string());
  Click("btnConvert");
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();

  // Three full cells in two colours, sewn with the default settings.
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->Text().toStdString(), "Wrote rose.pcs: 60 stitches, 2 colours, 9.6 × 6.0 mm");

  Click("btnShowInFolder");
  EXPECT_EQ(shownFolders, std::vector<std::filesystem::path>{target.parent_path()});

  // Another design: the line spoke of the one before.
  OpenDesign(WriteDesign("heart.xkv"));
  EXPECT_FALSE(status->isVisible());
}

// The fit label and the Stitches view's report name the format last written, whatever the case of
// its extension; before any, the first of the table.
TEST_F(ConvertStatusTest, TheFitAndTheReportNameTheFormatWritten) {
  ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  Click("btnStitches");
  WaitForSewing();
  auto* fit = Find<QLabel>("LabelHoopFit");
  auto* report = Find<QLabel>("sewingReport");
  EXPECT_TRUE(fit->text().endsWith(QStringLiteral("hoop of .pes"))) << fit->text().toStdString();
  for (const char* written : {"ROSE.DST", "rose.xxx", "Rose.Pec"}) {
    dialogs->saveAnswers.push_back((Root() / written).string());
    Click("btnConvert");
    ASSERT_TRUE(dialogs->messages.empty()) << written << ": " << dialogs->messages.front();
    ASSERT_TRUE(std::filesystem::exists(Root() / written)) << written;
    WaitForSewing();
    const QString extension =
        QString::fromStdString(std::filesystem::path(written).extension().string()).toLower();
    EXPECT_TRUE(fit->text().endsWith(QStringLiteral("hoop of ") + extension)) << fit->text().toStdString();
    EXPECT_TRUE(report->text().contains(QStringLiteral("As sewn from ") + extension))
        << report->text().toStdString();
  }
}

// Stitches a machine does not sew well are named in red on the settings page and on Convert.
TEST_F(ConvertStatusTest, StitchesOver12MillimetresAreNamedOnTheSettingsPageAndOnConvert) {
  ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  WaitForSewing();
  auto* label = Find<QLabel>("LabelLongStitches");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isHidden());
  Find<QDoubleSpinBox>("SbCsHeight")->setValue(20);
  WaitForSewing();
  EXPECT_FALSE(label->isHidden());
  EXPECT_TRUE(label->text().startsWith(QStringLiteral("Stitches up to 20.0 mm long")))
      << label->text().toStdString();

  dialogs->saveAnswers.push_back((Root() / "rose.pes").string());
  Click("btnConvert");
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_NE(dialogs->messages[0].find("Stitches up to 20.0 mm long"), std::string::npos)
      << dialogs->messages[0];

  Find<QDoubleSpinBox>("SbCsHeight")->setValue(3);
  WaitForSewing();
  EXPECT_TRUE(label->isHidden());
}

// Convert writes a large design while the window goes on handling its events, and its commands
// wait until the file is written.
TEST_F(ConvertStatusTest, ALargeDesignIsWrittenWhileTheWindowAnswers) {
  ShowWindow();
  DesignFileBuilder large = TwoColourDesign().Size(200, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) large.Cell(x, y, 0);
  }
  OpenDesign(WriteDesign("large.xkv", large));
  WaitForSewing();
  int ticks = 0;
  bool convertWaited = true;
  QTimer timer;
  timer.setInterval(1);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    convertWaited = convertWaited && !Find<QPushButton>("btnConvert")->isEnabled();
  });
  dialogs->saveAnswers.push_back((Root() / "large.dst").string());
  timer.start();
  Click("btnConvert");
  timer.stop();
  EXPECT_GE(ticks, 1);
  EXPECT_TRUE(convertWaited);
  EXPECT_TRUE(Find<QPushButton>("btnConvert")->isEnabled());
  EXPECT_TRUE(std::filesystem::exists(Root() / "large.dst"));
}

TEST_F(ConvertStatusTest, NothingWrittenNothingSaid) {
  ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  dialogs->saveAnswers.push_back(std::nullopt);
  Click("btnConvert");
  dialogs->saveAnswers.push_back((Root() / "rose.txt").string());
  Click("btnConvert");
  EXPECT_EQ(dialogs->messages.size(), 1u);
  EXPECT_FALSE(Find<ConvertStatus>("convertStatus")->isVisible());
}

TEST_F(ConvertStatusTest, SaveDialogStartsInTheLastOutputFolderWithTheLastFormat) {
  ShowWindow();
  const std::string design = WriteDesign("rose.xkv");
  OpenDesign(design);
  const std::filesystem::path out = Root() / "out";
  std::filesystem::create_directories(out);
  dialogs->saveAnswers.push_back((out / "first.xxx").string());
  Click("btnConvert");
  window->close();
  window.reset();
  const TOptionsFile options(OptionsFile());
  EXPECT_EQ(options.Text("lastOutputFolder"), out.string());
  EXPECT_EQ(options.Text("lastFormat"), "xxx");

  ShowWindow();
  OpenDesign(design);
  dialogs->saveAnswers.push_back(std::nullopt);
  Click("btnConvert");
  ASSERT_EQ(dialogs->saveRequests.size(), 2u);
  const FileDialogOptions& asked = dialogs->saveRequests[1];
  EXPECT_EQ(asked.proposedFile, (out / "rose").string());
  ASSERT_LT(asked.selectedFilter, static_cast<int>(asked.filters.size()));
  EXPECT_NE(asked.filters[asked.selectedFilter].find("(*.xxx)"), std::string::npos);
  EXPECT_EQ(asked.defaultSuffix, "xxx");

  // The folder is gone: back to the design's own.
  std::filesystem::remove_all(out);
  dialogs->saveAnswers.push_back(std::nullopt);
  Click("btnConvert");
  EXPECT_EQ(dialogs->saveRequests.back().proposedFile, (Root() / "designs" / "rose").string());
}

}  // namespace
}  // namespace moraveen::test
