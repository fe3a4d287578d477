#pragma once

// Keyboard shortcuts for the window's buttons, named in their tooltips.

#include <QKeySequence>
#include <QString>

class QAbstractButton;
class QAction;
class QWidget;

namespace moraveen {

// "Open a design (Ctrl+O)".
QString ShortcutTip(const QString& tip, const QKeySequence& keys);

// The keys click the button wherever the focus is in the window; the tooltip names them.
QAction* AddButtonShortcut(QWidget& window, QAbstractButton& button, const QKeySequence& keys,
                           const QString& tip);

}  // namespace moraveen
