#pragma once

// The designs opened last, newest first, and the folder of the last one, kept in the options
// file: the Recent menu offers them and the open dialog starts there.

#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace moraveen {

class TOptionsFile;

inline constexpr std::size_t RecentFilesLimit = 10;

std::vector<std::string> RecentFiles(const TOptionsFile& options);
// Puts the file first (an earlier entry of it goes, and the oldest beyond the limit) and makes
// its folder the open dialog's.
void RememberOpenedDesign(TOptionsFile& options, const std::string& fileName);
std::string LastOpenFolder(const TOptionsFile& options);  // empty: none yet

// Refills the menu with one entry per recent file, newest first; choosing one calls `open`.
void FillRecentMenu(QMenu& menu, const std::vector<std::string>& files,
                    const std::function<void(const std::string&)>& open);

}  // namespace moraveen
