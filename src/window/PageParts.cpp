/*
 * Small factories for the labels that pages share; each label is parented to the given widget, and
 * the dynamic "class" property set on two of them lets a Qt style sheet select them.
 */
#include "window/PageParts.h"

#include <QLabel>

namespace moraveen {

QLabel* PageHeader(const QString& text, QWidget* parent) {
  auto* header = new QLabel(text, parent);
  header->setProperty("class", QStringLiteral("PageHeader"));
  header->setFixedHeight(ButtonBarHeight);
  return header;
}

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QLabel* ProblemLabel(const QString& name, QWidget* parent) {
  auto* label = NamedLabel(name, QString(), parent);
  label->setProperty("class", QStringLiteral("SettingProblem"));
  label->setWordWrap(true);
  label->hide();
  return label;
}

}  // namespace moraveen
