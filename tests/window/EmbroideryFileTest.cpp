// An embroidery file opened in the window: offered by Open, shown in the Stitches view with its
// report, converted to another format, and refused with its name when malformed.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "WindowFixture.h"
#include "common/FileBytes.h"
#include "output/ReadEmbFile.h"
#include "output/WriteEmbFile.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"
#include "window/StitchView.h"

namespace moraveen::test {
namespace {

class EmbroideryFileTest : public WindowFixture {
 protected:
  // Red stitches 10 units apart, a colour change, blue stitches: 5 stitches in all.
  std::string WriteEmbroidery(const std::string& name) const {
    return WriteEmbroidery(name, {{0, 0, STITCH},
                                  {10, 0, STITCH},
                                  {10, 10, STITCH},
                                  {10, 10, COLOR_CHANGE},
                                  {40, 10, STITCH},
                                  {40, 40, STITCH},
                                  {40, 40, END}});
  }

  // The points in tenths of a millimetre, with their commands.
  std::string WriteEmbroidery(const std::string& name, const std::vector<std::array<int, 3>>& points) const {
    EmbPattern pattern;
    for (const auto& [x, y, cmd] : points) pattern.addStitchAbs(x, y, cmd);
    pattern.ThreadList = {std::make_shared<EmbThread>(0xFFC8102E), std::make_shared<EmbThread>(0xFF13477D)};
    const auto path = Root() / name;
    SaveFileAtomically(path, *EncodePatternFile(ExtensionOfLower(name), pattern));
    return path.string();
  }

  static std::string ExtensionOfLower(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
  }
};

QString Text(QLabel* label) { return label ? label->text() : QStringLiteral("<missing>"); }

TEST_F(EmbroideryFileTest, OpenOffersTheEmbroideryFormats) {
  ShowWindow();
  dialogs->openAnswers.push_back(std::nullopt);
  Click("btnOpen");
  ASSERT_EQ(dialogs->openRequests.size(), 1u);
  const auto& filters = dialogs->openRequests[0].filters;
  ASSERT_GE(filters.size(), 2u);
  EXPECT_EQ(filters[0], "Design files (*.xkv *.xkvp)");
  for (const char* pattern : {"*.pes", "*.pec", "*.pcs", "*.xxx", "*.PES"})
    EXPECT_NE(filters[1].find(pattern), std::string::npos) << pattern << " in " << filters[1];
}

TEST_F(EmbroideryFileTest, ShowsTheStitchesAndReportAndConvertsToAnotherFormat) {
  ShowWindow();
  OpenDesign(WriteDesign("two.xkv"));
  OpenDesign(WriteEmbroidery("rose.PCS"));
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  auto* stitches = Find<StitchView>("stitchView");
  EXPECT_TRUE(stitches->isVisible());
  EXPECT_FALSE(Find<QPushButton>("btnChart")->isEnabled());
  EXPECT_FALSE(Find<QTableWidget>("Grid1")->isVisible());
  // The points PCS writes for the colour change and the end come back as those commands.
  EXPECT_EQ(stitches->StitchCount(), 5);
  QString report = Text(Find<QLabel>("sewingReport"));
  const auto* stops = Find<QListWidget>("colourStops");
  ASSERT_NE(stops, nullptr);
  for (int row = 0; row < stops->count(); ++row) report += "\n" + stops->item(row)->text();
  EXPECT_TRUE(report.contains(QStringLiteral("As sewn from .pcs"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("Colour changes: 1"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("#13477D"))) << report.toStdString();
  EXPECT_EQ(window->windowTitle().toStdString(), "Moraveen  " + (Root() / "rose.PCS").string());

  const auto target = Root() / "rose.xxx";
  dialogs->saveAnswers.push_back(target.string());
  Click("btnConvert");
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  const auto converted = ReadEmbFile(target.string());
  ASSERT_EQ(converted->getThreadCount(), 2);
  EXPECT_EQ(converted->ThreadList[1]->color & 0xFFFFFF, 0x13477Du);
  EXPECT_EQ(converted->getData(converted->size() - 1), END);

  // A design opened afterwards brings the chart back.
  OpenDesign(WriteDesign("two.xkv"));
  EXPECT_TRUE(Find<QPushButton>("btnChart")->isEnabled());
  EXPECT_TRUE(Find<QTableWidget>("Grid1")->isVisible());
}

// The hoop chosen on the settings page applies to an embroidery file converted as to a design, as
// on the command line: a file wider than the hoop is written and the user told it does not fit.
TEST_F(EmbroideryFileTest, ConvertFitsTheFileToTheChosenHoop) {
  ShowWindow();
  std::vector<std::array<int, 3>> points;
  for (int x = 0; x <= 1500; x += 100) points.push_back({x, 0, STITCH});
  points.push_back({1500, 0, END});
  OpenDesign(WriteEmbroidery("wide.dst", points));
  auto* sizes = Find<QComboBox>("HoopSizes");
  sizes->setCurrentIndex(sizes->findText(QStringLiteral("100 x 100 mm")));
  ASSERT_GT(sizes->currentIndex(), 0);

  const auto target = Root() / "wide.pes";
  dialogs->saveAnswers.push_back(target.string());
  Click("btnConvert");
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].rfind(target.string() + " was written, but the stitches span 150.0 x ", 0),
            0u)
      << dialogs->messages[0];
  EXPECT_NE(dialogs->messages[0].find("100 x 100 mm hoop"), std::string::npos) << dialogs->messages[0];
  EXPECT_EQ(ReadEmbFile(target.string())->getData(0) & STITCH, STITCH);
}

TEST_F(EmbroideryFileTest, AMalformedFileIsRefusedAndTheDesignStays) {
  ShowWindow();
  const std::string design = WriteDesign("two.xkv");
  OpenDesign(design);
  const auto broken = Root() / "broken.pes";
  WriteFile(broken, "#PES0001");
  OpenDesign(broken.string());
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(
      dialogs->messages[0],
      broken.string() +
          " is not a design or embroidery file: PEC section offset: ends after 0 of 4 bytes (offset 0x8)");
  EXPECT_EQ(window->Session().OpenedFileName(), design);
  EXPECT_TRUE(Find<QPushButton>("btnChart")->isEnabled());
}

// A file stores no thread width: its stitches are drawn as wide as the machine's thread setting.
TEST_F(EmbroideryFileTest, TheStitchesAreDrawnWithTheMachinesThreadWidth) {
  ShowWindow();
  OpenDesign(WriteEmbroidery("rose.pes"));
  auto* stitches = Find<StitchView>("stitchView");
  const auto inked = [&] {
    const QImage picture = stitches->Picture();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) count += picture.pixel(x, y) != picture.pixel(0, 0);
    return count;
  };
  Find<QDoubleSpinBox>("SbThThik")->setValue(0.2);
  const int thin = inked();
  Find<QDoubleSpinBox>("SbThThik")->setValue(1.5);
  const int thick = inked();
  EXPECT_GT(thin, 0);
  EXPECT_GT(thick, 3 * thin);
}

}  // namespace
}  // namespace moraveen::test
