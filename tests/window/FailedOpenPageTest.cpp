// An open that fails shows its error and leaves the design page as it was: the design open
// before (or none) stays shown, and Convert writes what it wrote before.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <ostream>

#include "WindowFixture.h"
#include "window/FitImage.h"

namespace moraveen::test {
namespace {

namespace fs = std::filesystem;

// Everything the design page shows of the open design.
struct PageState {
  // Caption and the four info labels, read as shown text.
  QString caption, palette, colours, width, height;
  int rows = 0;
  // infoBar is Panel1's visibility, grid is Grid1's and convert is whether btnConvert is enabled.
  bool infoBar = false, grid = false, convert = false;
  QImage picture;
  // The defaulted equality compares every field, including the picture's pixels, so any change on
  // the page fails the test.
  bool operator==(const PageState&) const = default;
  // Lets gtest print a readable state on a mismatch; only the picture's size is printed, not its
  // pixels.
  friend void PrintTo(const PageState& s, std::ostream* os) {
    *os << "caption \"" << s.caption.toStdString() << "\", palette \"" << s.palette.toStdString() << "\", "
        << s.colours.toStdString() << " colours, " << s.width.toStdString() << " x " << s.height.toStdString()
        << ", " << s.rows << " rows, info bar " << s.infoBar << ", grid " << s.grid << ", convert "
        << s.convert << ", picture " << s.picture.width() << " x " << s.picture.height();
  }
};

// Breaks the disk or the library (palettes, characters) and returns the design to open.
struct FailedOpenCase {
  const char* name;
  // May write or delete files in the designs or library folders before returning the path to open.
  std::function<std::string(const fs::path& designs, const LibraryFolders& library)> prepare;
  friend void PrintTo(const FailedOpenCase& c, std::ostream* os) { *os << c.name; }
};

class FailedOpenPageTest : public WindowFixture, public testing::WithParamInterface<FailedOpenCase> {
 protected:
  // The braced values follow PageState's field order.
  PageState Page() const {
    return {window->windowTitle(),
            Find<QLabel>("LabelColor")->text(),
            Find<QLabel>("LabelColorCount")->text(),
            Find<QLabel>("LabelWidth")->text(),
            Find<QLabel>("LabelHeight")->text(),
            Find<QTableWidget>("Grid1")->rowCount(),
            Find<QWidget>("Panel1")->isVisible(),
            Find<QWidget>("Grid1")->isVisible(),
            Find<QPushButton>("btnConvert")->isEnabled(),
            Find<FitImage>("Image")->Image()};
  }

  void OpenTheFailingDesign() {
    const std::size_t before = dialogs->messages.size();
    OpenDesign(GetParam().prepare(Root() / "designs", Library()));
    // Each failing case must report exactly one message; an open that succeeds or stays silent
    // stops the test.
    ASSERT_EQ(dialogs->messages.size(), before + 1) << "the failure is reported";
  }

  // Converts the open design into <folder>/rose.pes (the pattern is named after the file) and
  // returns the bytes.
  std::string Convert(const std::string& folder) {
    const fs::path target = Root() / folder / "rose.pes";
    // Creates the output folder so the save itself cannot fail on a missing folder.
    fs::create_directories(target.parent_path());
    const std::size_t messages = dialogs->messages.size();
    dialogs->saveAnswers.push_back(target.string());
    Click("btnConvert");
    // A good conversion adds no message; back() is evaluated only when this fails, when a message
    // exists.
    EXPECT_EQ(dialogs->messages.size(), messages) << dialogs->messages.back();
    return ReadFile(target);
  }
};

TEST_P(FailedOpenPageTest, TheOpenDesignStaysShownAndConvertsAsBefore) {
  ShowWindow();
  OpenDesign(WriteDesign("rose.xkv"));
  ASSERT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
  // Snapshot of the page before the failing open, compared field by field afterwards.
  const PageState shown = Page();
  ASSERT_TRUE(shown.convert);
  const std::string converted = Convert("before");
  ASSERT_EQ(converted.substr(0, 8), "#PES0001");

  OpenTheFailingDesign();

  EXPECT_EQ(Page(), shown);
  // Identical bytes show the session still converts the earlier design, not a half-read new one.
  EXPECT_EQ(Convert("after"), converted);
}

TEST_P(FailedOpenPageTest, WithNothingOpenNothingIsOpenAfterwards) {
  ShowWindow();
  const PageState empty = Page();
  EXPECT_EQ(empty.caption, "");
  EXPECT_FALSE(empty.convert);
  EXPECT_FALSE(empty.infoBar);
  EXPECT_FALSE(empty.grid);
  // With nothing open the image holds a null picture.
  EXPECT_TRUE(empty.picture.isNull());

  OpenTheFailingDesign();

  EXPECT_EQ(Page(), empty);
  EXPECT_EQ(window->Session().CurrentDesign(), nullptr);
  // Neither the design nor its file is set after a failed first open.
  EXPECT_EQ(window->Session().CurrentDesignFile(), nullptr);
}

// Creates the parent folders, writes the built design and returns its path for OpenDesign.
std::string Written(const fs::path& file, const DesignFileBuilder& design) {
  fs::create_directories(file.parent_path());
  design.WriteTo(file);
  return file.string();
}

// Each case runs both tests above; the name generator uses the case's name as the test suffix.
INSTANTIATE_TEST_SUITE_P(
    Window, FailedOpenPageTest,
    testing::Values(FailedOpenCase{"missing_file",
                                   [](const fs::path& designs, const LibraryFolders&) {
                                     return (designs / "missing.xkv").string();
                                   }},
                    FailedOpenCase{"folder_instead_of_a_file",
                                   [](const fs::path& designs, const LibraryFolders&) {
                                     // A directory stands where the design file is expected.
                                     fs::create_directories(designs / "folder.xkv");
                                     return (designs / "folder.xkv").string();
                                   }},
                    FailedOpenCase{"negative_width",
                                   [](const fs::path& designs, const LibraryFolders&) {
                                     // A width of -1 must make reading the design fail.
                                     return Written(designs / "bad.xkv", TwoColourDesign().Size(-1, 2));
                                   }},
                    FailedOpenCase{"more_cells_than_a_design_may_have",
                                   [](const fs::path& designs, const LibraryFolders&) {
                                     // 4096 by 4097 cells is more than a design may have, so the
                                     // open is refused.
                                     return Written(designs / "huge.xkv", TwoColourDesign().Size(4096, 4097));
                                   }},
                    FailedOpenCase{"bad_palette_in_the_library",
                                   [](const fs::path& designs, const LibraryFolders& library) {
                                     // The third line's "zero" is not a valid integer, so loading
                                     // the library fails before the design is read.
                                     WriteFile(library.palettes / "bad.ctb",
                                               "###Bad\r\nx\r\nBlack,310,zero,0,0,1\r\n");
                                     return Written(designs / "other.xkv", TwoColourDesign());
                                   }},
                    // Read and drawn before it fails: the new picture must not reach the screen.
                    FailedOpenCase{"symbol_set_missing",
                                   [](const fs::path& designs, const LibraryFolders& library) {
                                     // Removing the symbol file makes the open fail only after the
                                     // design was read and drawn.
                                     fs::remove(library.characters / "standard.chr");
                                     return Written(designs / "other.xkv",
                                                    TwoColourDesign().Size(5, 4).Cell(4, 3, 1));
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moraveen::test
