#pragma once

// The help page: a static resource whose list of formats is filled from the format table when the
// page is shown, so it names exactly the formats the program writes.

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace moraveen {

// The page's HTML, one table row per format where the page holds <!-- formats -->.
QString HelpPageHtml();

class HelpPage : public QWidget {
  Q_OBJECT

 public:
  explicit HelpPage(QWidget* parent = nullptr);

 private:
  QTextBrowser* webHelp = nullptr;
};

}  // namespace moraveen
