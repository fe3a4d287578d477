// The design page's commands: Open and Convert, their dialogs, and errors that escape them.

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "WindowFixture.h"
#include "window/ConvertStatus.h"
#include "window/FitImage.h"

namespace moraveen::test {
namespace {

using DesignPageTest = WindowFixture;

// Returns "<missing>" for a null label, so a lookup that found nothing fails the comparison with a
// readable value instead of dereferencing null.
QString Text(QLabel* label) { return label ? label->text() : QStringLiteral("<missing>"); }

// With no design open, Convert must neither ask for a target file nor report anything.
TEST_F(DesignPageTest, ConvertBeforeAnyOpenAsksNothing) {
  ShowWindow();
  Click("btnConvert");
  EXPECT_TRUE(dialogs->saveRequests.empty());
  EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(DesignPageTest, OpenShowsPictureGridAndLabels) {
  TFMain& window = ShowWindow();
  const std::string design = WriteDesign("rose.xkvp");
  OpenDesign(design);

  ASSERT_EQ(dialogs->openRequests.size(), 1u);
  // Designs are the default; the embroidery files follow.
  EXPECT_EQ(dialogs->openRequests[0].filters.front(), "Design files (*.xkv *.xkvp)");
  // The streamed front() is evaluated only when the expectation fails, that is when messages is
  // not empty, so it never reads an empty vector.
  EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();

  // The caption names the document, which always ends in .xkv.
  const std::string document = design.substr(0, design.size() - 1);
  // For "rose.xkvp" the caption path is ".../rose.xkv": the product name, two blanks, then the
  // document path.
  EXPECT_EQ(window.windowTitle().toStdString(), "Moraveen  " + document);
  // The design WriteDesign produces by default is expected to be 3 cells by 2 with two colours in
  // the palette "Test Palette".
  EXPECT_EQ(Text(Find<QLabel>("LabelColor")), "Test Palette");
  EXPECT_EQ(Text(Find<QLabel>("LabelColorCount")), "2");
  EXPECT_EQ(Text(Find<QLabel>("LabelWidth")), "3");
  EXPECT_EQ(Text(Find<QLabel>("LabelHeight")), "2");
  EXPECT_TRUE(Find<QWidget>("Panel1")->isVisible());

  auto* grid = Find<QTableWidget>("Grid1");
  EXPECT_TRUE(grid->isVisible());
  // One grid row per palette colour: the default design's two colours give two rows.
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_TRUE(grid->horizontalHeader()->isVisible());

  auto* image = Find<FitImage>("Image");
  ASSERT_TRUE(image->HasPicture());
  // Two pixels per cell: 3 by 2 cells give a 6 by 4 picture.
  EXPECT_EQ(image->Image().size(), QSize(6, 4));
  // Scaled to fit without smoothing: a cell's two by two pixels stay one flat colour.
  const QImage shown = image->grab().toImage();
  const QRect picture = image->PictureRect();
  // The shown rectangle keeps the 6:4 aspect ratio; comparing cross products allows a few pixels
  // of rounding.
  EXPECT_NEAR(picture.width() * 4, picture.height() * 6, 6);
  // One sixth of the width and one quarter of the height is one picture pixel, so this point sits
  // at the middle of the first cell's two by two block; e.g. a 300 by 200 rectangle puts it 50
  // pixels right and down.
  const QPoint firstCell = picture.topLeft() + QPoint(picture.width() / 6, picture.height() / 4);
  // Both probes, just above-left and just below-right of that point, fall inside the first cell
  // and must show the same unblended red.
  EXPECT_EQ(shown.pixelColor(firstCell - QPoint(2, 2)), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(firstCell + QPoint(1, 1)), QColor(Qt::red));
}

TEST_F(DesignPageTest, CancelledOpenChangesNothing) {
  TFMain& window = ShowWindow();
  // A nullopt answer makes the fake open dialog behave as if the user cancelled.
  dialogs->openAnswers.push_back(std::nullopt);
  Click("btnOpen");
  EXPECT_EQ(dialogs->openRequests.size(), 1u);
  // A cancelled open leaves the session without a design and the caption empty.
  EXPECT_EQ(window.Session().CurrentDesign(), nullptr);
  EXPECT_FALSE(Find<FitImage>("Image")->HasPicture());
  EXPECT_EQ(window.windowTitle(), QString());
}

TEST_F(DesignPageTest, SecondOpenReplacesRowsLabelsAndPicture) {
  ShowWindow();
  OpenDesign(WriteDesign("two.xkv"));
  // A different size, palette and single colour, so every check below can tell the second design
  // from the first.
  OpenDesign(WriteDesign("one.xkv", DesignFileBuilder()
                                        .Size(5, 4)
                                        .PaletteName("Other")
                                        .CharsName("Standard Art Symbole")
                                        .Color("Green", "G", 0x00FF00)
                                        .Cell(4, 3, 0)));

  EXPECT_TRUE(dialogs->messages.empty());
  // One colour now gives one row, so the rows of the first design were removed, not appended to.
  EXPECT_EQ(Find<QTableWidget>("Grid1")->rowCount(), 1);
  EXPECT_EQ(Text(Find<QLabel>("LabelColor")), "Other");
  EXPECT_EQ(Text(Find<QLabel>("LabelColorCount")), "1");
  EXPECT_EQ(Text(Find<QLabel>("LabelWidth")), "5");
  EXPECT_EQ(Text(Find<QLabel>("LabelHeight")), "4");
  // 5 by 4 cells at two pixels each give a 10 by 8 picture.
  EXPECT_EQ(Find<FitImage>("Image")->Image().size(), QSize(10, 8));
}

TEST_F(DesignPageTest, OpenErrorIsShownAndTheWindowStaysUsable) {
  TFMain& window = ShowWindow();
  // This path is never written, so the open fails on the missing file.
  const std::string missing = (Root() / "designs" / "missing.xkv").string();
  OpenDesign(missing);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_NE(dialogs->messages[0].find("missing.xkv"), std::string::npos) << dialogs->messages[0];
  EXPECT_FALSE(Find<FitImage>("Image")->HasPicture());

  // The next good open works.
  OpenDesign(WriteDesign("good.xkv"));
  // Still one message: a successful open adds none.
  EXPECT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(Find<QTableWidget>("Grid1")->rowCount(), 2);

  // A bad library file stops the next open before the design is read: what is shown stays.
  WriteFile(Library().palettes / "bad.ctb", "###Bad\r\nx\r\nBlack,310,zero,0,0,1\r\n");
  OpenDesign(WriteDesign("other.xkv"));
  ASSERT_EQ(dialogs->messages.size(), 2u);
  // The palette error names the file, the line and the value that failed to parse.
  EXPECT_EQ(dialogs->messages[1],
            (Library().palettes / "bad.ctb").string() + ", line 3: 'zero' is not a valid integer value");
  // Rows, picture and caption still belong to good.xkv, so the failed open replaced nothing.
  EXPECT_EQ(Find<QTableWidget>("Grid1")->rowCount(), 2);
  EXPECT_TRUE(Find<FitImage>("Image")->HasPicture());
  EXPECT_TRUE(window.windowTitle().endsWith("good.xkv"));

  // With the bad palette gone the same design opens and becomes the caption.
  std::filesystem::remove(Library().palettes / "bad.ctb");
  OpenDesign(WriteDesign("other.xkv"));
  EXPECT_EQ(dialogs->messages.size(), 2u);
  EXPECT_TRUE(window.windowTitle().endsWith("other.xkv"));
}

// A design that ends inside its grid opens, and the status line says where it ends; the next design
// that opens whole clears it.
TEST_F(DesignPageTest, ADesignCutShortOpensWithAWarningInTheStatusLine) {
  ShowWindow();
  const DesignFileBuilder whole = TwoColourDesign();
  // The cut lies past the start of the "pixels" section, so the file ends within the grid data, as
  // the status text checked below confirms.
  OpenDesign(WriteDesign("cut.xkv", TwoColourDesign().TruncateAt(whole.OffsetOf("pixels") + 16 + 4 * 2)));
  EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  auto* status = Find<ConvertStatus>("convertStatus");
  EXPECT_TRUE(status->isVisible());
  EXPECT_TRUE(status->Text().startsWith(QStringLiteral("cut.xkv ends at byte ")))
      << status->Text().toStdString();
  EXPECT_TRUE(status->Text().contains(QStringLiteral("inside the grid"))) << status->Text().toStdString();

  OpenDesign(WriteDesign("two.xkv"));
  // A design that opens whole hides the warning left by the earlier one.
  EXPECT_FALSE(status->isVisible());
}

TEST_F(DesignPageTest, ConvertProposesTheDesignPathAndWritesTheChosenFile) {
  ShowWindow();
  const std::string design = WriteDesign("rose.xkvp");
  OpenDesign(design);

  const std::string target = (Root() / "designs" / "rose.pes").string();
  dialogs->saveAnswers.push_back(target);
  Click("btnConvert");

  ASSERT_EQ(dialogs->saveRequests.size(), 1u);
  const FileDialogOptions& asked = dialogs->saveRequests[0];
  // The proposed name is the design path without its extension; the dialog adds the suffix.
  EXPECT_EQ(asked.proposedFile, (Root() / "designs" / "rose").string());
  EXPECT_EQ(asked.defaultSuffix, "pes");
  // Filter 0 is the PES entry, matching the default suffix "pes".
  EXPECT_EQ(asked.selectedFilter, 0);
  EXPECT_EQ(asked.filters,
            (std::vector<std::string>{
                "Brother File PES (130x180 mm) (*.pes)", "Brother File PEC(100x100 mm) (*.pec)",
                "Pfaff Home File PCS(120x115 mm) (*.pcs)", "Singer File XXX (250x450 mm) (*.xxx)",
                "Tajima File DST (200x300 mm) (*.dst)"}));
  EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  // The first eight bytes are the PES signature, so a PES writer produced the file.
  EXPECT_EQ(ReadFile(target).substr(0, 8), "#PES0001");
}

TEST_F(DesignPageTest, ConvertCancelledWritesNothing) {
  ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  // A nullopt answer stands for a cancelled save dialog.
  dialogs->saveAnswers.push_back(std::nullopt);
  Click("btnConvert");
  EXPECT_EQ(dialogs->saveRequests.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(Root() / "designs" / "rose.pes"));
  EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(DesignPageTest, ConvertToAnExtensionWithoutWriterSaysSoAndWritesNothing) {
  ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  // .exp has no writer among the offered formats.
  const auto target = Root() / "designs" / "rose.exp";
  dialogs->saveAnswers.push_back(target.string());
  Click("btnConvert");

  EXPECT_FALSE(std::filesystem::exists(target));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_NE(dialogs->messages[0].find("Nothing was written"), std::string::npos);
  // The message lists the extensions that can be written.
  EXPECT_NE(dialogs->messages[0].find(".pes, .pec, .pcs, .xxx or .dst"), std::string::npos)
      << dialogs->messages[0];
}

TEST_F(DesignPageTest, ConvertErrorIsShownAndTheNextConvertWorks) {
  ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  // A folder in the way of the file: the save fails and says where.
  const auto target = Root() / "designs" / "blocked.pes";
  // A directory at the target path makes the file write fail.
  std::filesystem::create_directories(target);
  dialogs->saveAnswers.push_back(target.string());
  Click("btnConvert");

  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_NE(dialogs->messages[0].find("blocked.pes"), std::string::npos) << dialogs->messages[0];
  // The failed save leaves the blocking directory in place.
  EXPECT_TRUE(std::filesystem::is_directory(target));

  // Still usable: the next conversion goes through.
  const auto good = Root() / "designs" / "good.pec";
  dialogs->saveAnswers.push_back(good.string());
  Click("btnConvert");
  // The second save picks its format from the .pec extension and succeeds.
  EXPECT_EQ(ReadFile(good).substr(0, 8), "#PEC0001");
}

}  // namespace
}  // namespace moraveen::test
