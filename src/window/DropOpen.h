#pragma once

// Which files the window opens, from the open dialog or dropped on the window.

#include <QString>
#include <string>

class QMimeData;

namespace moraveen {

// The open dialog's filter: "Design files (*.xkv *.xkvp)".
std::string DesignFilesFilter();

// The first dropped local file the open dialog would offer, as an absolute path; empty when there
// is none.
QString DroppedDesign(const QMimeData& data);

}  // namespace moraveen
