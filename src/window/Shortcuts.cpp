/*
 * Wires keyboard shortcuts to buttons: each one becomes a window-level QAction that clicks its
 * button, and the button's tooltip names its keys.
 */
#include "window/Shortcuts.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace moraveen {

QString ShortcutTip(const QString& tip, const QKeySequence& keys) {
  return QStringLiteral("%1 (%2)").arg(tip, keys.toString(QKeySequence::NativeText));
}

QAction* AddButtonShortcut(QWidget& window, QAbstractButton& button, const QKeySequence& keys,
                           const QString& tip) {
  // A button without text, such as an icon-only one, takes the tip as the action's text.
  auto* action = new QAction(button.text().isEmpty() ? tip : button.text(), &window);
  action->setObjectName(button.objectName() + QStringLiteral("Shortcut"));
  action->setShortcut(keys);
  // The action belongs to the window, so its keys work wherever the focus is in it.
  window.addAction(action);
  QObject::connect(action, &QAction::triggered, &button, &QAbstractButton::click);
  button.setToolTip(ShortcutTip(tip, keys));
  return action;
}

}  // namespace moraveen
