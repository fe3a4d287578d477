// The real file dialogs as the window configures them.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "window/DialogSeam.h"

namespace moraveen {
namespace {

// The save dialog's embroidery filters without the DST entry, so the real dialog shows four types.
const std::vector<std::string> EmbroideryFilters = {
    "Brother File PES (130x180 mm) (*.pes)", "Brother File PEC(100x100 mm) (*.pec)",
    "Pfaff Home File PCS(120x115 mm) (*.pcs)", "Singer File XXX (250x450 mm) (*.xxx)"};

// FilterSuffix takes the extension of the first pattern in the last parenthesised group, skipping
// the bracketed sizes before it; "*" or no pattern gives an empty suffix.
TEST(FilterSuffixTest, TakesTheFirstPatternsExtension) {
  const struct {
    const char* name;
    const char* filter;
    const char* suffix;
  } cases[] = {
      {"sizes in brackets before the pattern", "Brother File PES (130x180 mm) (*.pes)", "pes"},
      {"no blank before the sizes", "Brother File PEC(100x100 mm) (*.pec)", "pec"},
      {"first of two patterns", "Design files (*.xkv *.xkvp)", "xkv"},
      {"pattern without extension", "All files (*)", ""},
      {"no pattern at all", "Everything", ""},
  };
  // Streaming the case name makes a failure say which row broke.
  for (const auto& c : cases) EXPECT_EQ(FilterSuffix(c.filter), c.suffix) << c.name;
}

class SaveDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // The non-native dialog is required: only it has the Qt child widgets fileNameEdit and
    // fileTypeCombo that the helpers look up.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    ConfigureFileDialog(dialog, {EmbroideryFilters, 0, "pes", (folder.path() + "/rose").toStdString(), ""});
  }

  // What the dialog returns when the user types `name` and confirms.
  QString Confirm(const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_NE(edit, nullptr);
    if (!edit) return {};
    edit->setText(name);
    // accept runs synchronously on the unshown dialog, so selectedFiles already holds the
    // confirmed name on the next line.
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    return dialog.selectedFiles().value(0);
  }

  // As the user picks a file type from the list.
  void PickType(int index) {
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    // Starting at index 0 and stepping down by key presses changes the type as a user would,
    // emitting the same signals.
    types->setCurrentIndex(0);
    for (int i = 0; i < index; ++i) QTest::keyClick(types, Qt::Key_Down);
    ASSERT_EQ(types->currentIndex(), index);
  }

  QTemporaryDir folder;
  QFileDialog dialog;
};

TEST_F(SaveDialogTest, ProposesTheDesignNameWithPesSelected) {
  EXPECT_EQ(dialog.nameFilters().size(), 4);
  EXPECT_EQ(dialog.selectedNameFilter().toStdString(), EmbroideryFilters[0]);
  EXPECT_EQ(dialog.defaultSuffix(), "pes");
  // Comparing QFileInfo objects lets the check ignore differences in how the two paths are
  // spelled.
  EXPECT_EQ(QFileInfo(dialog.directory().absolutePath()), QFileInfo(folder.path()));
  EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), "rose");
}

TEST_F(SaveDialogTest, NameWithoutExtensionGetsTheSelectedTypesExtension) {
  EXPECT_EQ(Confirm("rose"), folder.filePath("rose.pes"));
}

TEST_F(SaveDialogTest, PickingAnotherTypeChangesTheAppendedExtension) {
  PickType(1);
  EXPECT_EQ(dialog.defaultSuffix(), "pec");
  // The appended extension follows the newly picked type, not the one configured at start.
  EXPECT_EQ(Confirm("rose"), folder.filePath("rose.pec"));
}

TEST_F(SaveDialogTest, TypedExtensionIsKept) {
  PickType(3);
  // Index 3 is the XXX type, yet the typed .pcs extension is kept unchanged.
  EXPECT_EQ(Confirm("rose.pcs"), folder.filePath("rose.pcs"));
}

}  // namespace
}  // namespace moraveen
