#pragma once

// Which dropped files the window opens.

#include <QString>

class QMimeData;

namespace moraveen {

// The first dropped local file the open dialog would offer (a design or an embroidery file the
// program reads), as an absolute path; empty when there is none.
QString DroppedDesign(const QMimeData& data);

}  // namespace moraveen
