#pragma once

// The window's size and position, kept in the options file from one run to the next.

class QWidget;

namespace moraveen {

class TOptionsFile;

// False when the options hold no usable geometry; the window keeps its own.
bool RestoreWindowGeometry(QWidget& window, const TOptionsFile& options);
void StoreWindowGeometry(const QWidget& window, TOptionsFile& options);

}  // namespace moraveen
