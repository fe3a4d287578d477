/*
 * Keeps the recent list as a text list and the last folder as a text entry in the options file,
 * under the two keys below. Every read caps the list at RecentFilesLimit even if the file holds
 * more. RememberOpenedDesign moves the opened file to the front and writes both entries back.
 * FillRecentMenu only turns a given list into menu entries.
 */
#include "window/RecentFiles.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

#include "common/FileBytes.h"
#include "settings/OptionsFile.h"

namespace moraveen {

namespace {

constexpr const char* RecentFilesKey = "recentFiles";
constexpr const char* LastOpenFolderKey = "lastOpenFolder";

}  // namespace

std::vector<std::string> RecentFiles(const TOptionsFile& options) {
  std::vector<std::string> files = options.TextList(RecentFilesKey);
  // An options file holding more than the limit, for example 12 entries, yields only its first 10.
  if (files.size() > RecentFilesLimit) files.resize(RecentFilesLimit);
  return files;
}

void RememberOpenedDesign(TOptionsFile& options, const std::string& fileName) {
  std::vector<std::string> files = RecentFiles(options);
  // Removing every equal entry before inserting moves a reopened file to the front instead of
  // listing it twice; opening a with [b, a, c] stored gives [a, b, c].
  std::erase(files, fileName);
  files.insert(files.begin(), fileName);
  // With 10 entries already stored, the new one makes 11, and the last and oldest entry is
  // dropped.
  if (files.size() > RecentFilesLimit) files.resize(RecentFilesLimit);
  options.SetTextList(RecentFilesKey, files);
  // The folder is derived from the opened file's path, so the open dialog starts in the folder of
  // the most recent design.
  options.SetText(LastOpenFolderKey, PathToUtf8(PathFromUtf8(fileName).parent_path()));
}

std::string LastOpenFolder(const TOptionsFile& options) {
  return options.Text(LastOpenFolderKey).value_or(std::string());
}

void FillRecentMenu(QMenu& menu, const std::vector<std::string>& files,
                    const std::function<void(const std::string&)>& open) {
  menu.clear();
  if (files.empty()) {
    menu.addAction(QStringLiteral("No recent designs"))->setEnabled(false);
    return;
  }
  for (const std::string& file : files) {
    const QFileInfo info(QString::fromStdString(file));
    // The name first, where the eye looks; the folder tells apart designs of the same name.
    QString text = QStringLiteral("%1   %2").arg(info.fileName(), info.absolutePath());
    // In a menu entry, '&' marks a keyboard mnemonic, so each one is doubled to show a literal
    // ampersand in folder or file names.
    QAction* action = menu.addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    action->setToolTip(QString::fromStdString(file));
    // The lambda captures copies of `open` and the file name, so the action stays valid after the
    // loop and the list it came from are gone.
    QObject::connect(action, &QAction::triggered, &menu, [open, file] { open(file); });
  }
}

}  // namespace moraveen
