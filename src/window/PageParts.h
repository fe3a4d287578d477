#pragma once

// Pieces the window's pages share: the header bar over a page and the labels found by name.

#include <QString>

class QLabel;
class QWidget;

namespace moraveen {

// The design page's button bar and the other pages' headers line up at this height.
constexpr int ButtonBarHeight = 59;

// The page's title in a bar across its top.
QLabel* PageHeader(const QString& text, QWidget* parent);

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent);

// Red text below a setting's control, hidden while the setting has no problem.
QLabel* ProblemLabel(const QString& name, QWidget* parent);

}  // namespace moraveen
