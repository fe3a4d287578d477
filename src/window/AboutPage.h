#pragma once

// The about page: the program's name, its picture and its licence.

#include <QWidget>

class QLabel;

namespace moraveen {

class AboutPage : public QWidget {
  Q_OBJECT

 public:
  explicit AboutPage(QWidget* parent = nullptr);

 private:
  QLabel* imgLogoAbout = nullptr;
};

}  // namespace moraveen
