/*
 * Implements the dialog seam with real Qt dialogs. ConfigureFileDialog maps a FileDialogOptions
 * onto a QFileDialog. Run builds a modal dialog, applies the options and returns the first
 * selected file; the two Ask methods differ only in accept and file mode. Run remembers the folder
 * each accepted dialog ended in and starts the next dialog there, unless the options name a folder
 * or file.
 */
#include "window/DialogSeam.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

namespace moraveen {

namespace {

QStringList ToQStringList(const std::vector<std::string>& texts) {
  QStringList list;
  for (const auto& text : texts) list << QString::fromStdString(text);
  return list;
}

}  // namespace

std::string FilterSuffix(const std::string& filter) {
  // Captures what follows the first "(*." up to a space, semicolon or closing bracket: "Stitches
  // (*.pes *.pec)" gives "pes". A filter without "(*." gives an empty string.
  static const QRegularExpression pattern(QStringLiteral(R"(\(\*\.([^ ;)]+))"));
  const auto match = pattern.match(QString::fromStdString(filter));
  return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogOptions& options) {
  const QStringList filters = ToQStringList(options.filters);
  dialog.setNameFilters(filters);
  // An index outside the filter list leaves the dialog's own default selection.
  if (options.selectedFilter >= 0 && options.selectedFilter < filters.size()) {
    dialog.selectNameFilter(filters.at(options.selectedFilter));
  }
  dialog.setDefaultSuffix(QString::fromStdString(options.defaultSuffix));
  if (!options.defaultSuffix.empty()) {
    // Each time the user picks another filter, its extension becomes the default suffix; a filter
    // without one keeps the previous suffix. The handler is connected only when a default suffix
    // was asked for.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
      const std::string suffix = FilterSuffix(filter.toStdString());
      if (!suffix.empty()) dialog.setDefaultSuffix(QString::fromStdString(suffix));
    });
  }
  if (!options.initialFolder.empty()) dialog.setDirectory(QString::fromStdString(options.initialFolder));
  // A proposed file overrides the initial folder: its folder is set last and its name is
  // preselected.
  if (!options.proposedFile.empty()) {
    const QFileInfo proposed(QString::fromStdString(options.proposedFile));
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
  }
}

std::optional<std::string> QtDialogs::Run(bool save, const FileDialogOptions& options) {
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Set before the options are applied, so a folder or file named in them wins.
  if (!lastFolder_.empty()) dialog.setDirectory(QString::fromStdString(lastFolder_));
  ConfigureFileDialog(dialog, options);
  // A cancel, or an accept with nothing selected, returns nothing and leaves the remembered folder
  // unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  lastFolder_ = dialog.directory().absolutePath().toStdString();
  return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::string> QtDialogs::AskOpenFileName(const FileDialogOptions& options) {
  return Run(false, options);
}

std::optional<std::string> QtDialogs::AskSaveFileName(const FileDialogOptions& options) {
  return Run(true, options);
}

void QtDialogs::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Moraveen"), QString::fromStdString(text),
                  QMessageBox::Ok, parent_);
  box.exec();
}

}  // namespace moraveen
