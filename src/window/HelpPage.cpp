/*
 * Loads the help HTML from the Qt resource, splices in one table row per format from the format
 * table, and shows the result in a text browser under a page header. HelpPageHtml builds the text
 * on its own. HelpPage only builds the widgets around it.
 */
#include "window/HelpPage.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "formats/FormatTable.h"
#include "window/PageParts.h"

namespace moraveen {
namespace {

QString Text(std::string_view text) {
  // A string_view need not end in a null character, so its length is passed explicitly.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FormatRows() {
  QString rows;
  for (const EmbFormat& format : EmbFormats()) {
    const QString extension = Text(format.extension);
    rows +=
        QStringLiteral("<tr><td><b>%1</b> (<code>%2</code>)</td><td>%3</td><td>%4 &times; %5 mm</td></tr>\n")
            .arg(extension.mid(1).toUpper(), extension, Text(format.machines),
                 QString::number(format.hoopWidth), QString::number(format.hoopHeight));
  }
  return rows;
}

}  // namespace

QString HelpPageHtml() {
  QFile page(QStringLiteral(":/help/index.html"));
  // A resource that does not open gives an empty page, not an error.
  if (!page.open(QIODevice::ReadOnly)) return {};
  // The marker must match exactly, newline included. Without it the page shows no format rows.
  return QString::fromUtf8(page.readAll()).replace(QStringLiteral("<!-- formats -->\n"), FormatRows());
}

HelpPage::HelpPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tabHelp"));
  webHelp = new QTextBrowser(this);
  webHelp->setObjectName(QStringLiteral("webHelp"));
  // Links open in the system browser instead of replacing the help text.
  webHelp->setOpenExternalLinks(true);
  webHelp->setFrameShape(QFrame::NoFrame);
  webHelp->document()->setDocumentMargin(16);
  webHelp->setHtml(HelpPageHtml());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PageHeader(QStringLiteral("Help"), this));
  layout->addWidget(webHelp, 1);
}

}  // namespace moraveen
