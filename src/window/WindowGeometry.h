#pragma once

// The window's size and position, kept in the options file from one run to the next.

#include <QRect>

class QWidget;

namespace moraveen {

class TOptionsFile;

// False when the options hold no usable geometry; the window keeps its own.
bool RestoreWindowGeometry(QWidget& window, const TOptionsFile& options);
void StoreWindowGeometry(const QWidget& window, TOptionsFile& options);

// Where a window of `geometry` goes on a screen whose free area is `available`: no larger than it
// (a scaled screen can be smaller than the window's usual size) and wholly on it.
QRect KeptOnScreen(QRect geometry, QRect available);

}  // namespace moraveen
