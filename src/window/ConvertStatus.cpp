/*
 * A status strip that stays hidden until one of its two Show methods gives it text. ShowWritten
 * also remembers the written file's folder for the button. ShowNote hides the button, because
 * there is no folder to show.
 */
#include "window/ConvertStatus.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "common/FileBytes.h"

namespace moraveen {

QString WrittenText(const std::filesystem::path& file, const ConversionSummary& summary) {
  // The summary measures in tenths of a millimetre.
  return QStringLiteral("Wrote %1: %2 stitches, %3 colours, %4 × %5 mm")
      .arg(QString::fromStdString(PathToUtf8(file.filename())))
      .arg(summary.stitches)
      .arg(summary.colors)
      .arg(summary.width / 10, 0, 'f', 1)
      .arg(summary.height / 10, 0, 'f', 1);
}

ConvertStatus::ConvertStatus(FolderOpener opener, QWidget* parent)
    : QFrame(parent), opener_(std::move(opener)) {
  setObjectName(QStringLiteral("convertStatus"));
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("convertStatusText"));
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  showFolder_ = new QPushButton(QStringLiteral("Show in folder"), this);
  showFolder_->setObjectName(QStringLiteral("btnShowInFolder"));
  showFolder_->setToolTip(QStringLiteral("Open the folder of the written file"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 4, 12, 4);
  layout->addWidget(text_, 1);
  layout->addWidget(showFolder_);
  // folder_ is read when the button is clicked, not when it is connected, so it always follows the
  // last ShowWritten.
  connect(showFolder_, &QPushButton::clicked, this, [this] {
    if (opener_) {
      opener_(folder_);
    } else {
      // Without an opener the path becomes a file URL and is handed to the desktop.
      QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(PathToUtf8(folder_))));
    }
  });
  // Starts hidden, so the line takes no room until it has something to say.
  hide();
}

void ConvertStatus::ShowWritten(const std::filesystem::path& file, const ConversionSummary& summary) {
  folder_ = file.parent_path();
  text_->setText(WrittenText(file, summary));
  showFolder_->show();
  show();
}

void ConvertStatus::ShowNote(const QString& text) {
  text_->setText(text);
  showFolder_->hide();
  show();
}

QString ConvertStatus::Text() const { return text_->text(); }

}  // namespace moraveen
