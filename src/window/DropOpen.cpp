#include "window/DropOpen.h"

#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace moraveen {

namespace {

const QStringList& DesignSuffixes() {
  static const QStringList suffixes{QStringLiteral("xkv"), QStringLiteral("xkvp")};
  return suffixes;
}

}  // namespace

std::string DesignFilesFilter() {
  QStringList patterns;
  for (const QString& suffix : DesignSuffixes()) patterns << QStringLiteral("*.") + suffix;
  return QStringLiteral("Design files (%1)").arg(patterns.join(QLatin1Char(' '))).toStdString();
}

QString DroppedDesign(const QMimeData& data) {
  for (const QUrl& url : data.urls()) {
    if (!url.isLocalFile()) continue;
    const QFileInfo file(url.toLocalFile());
    if (file.isFile() && DesignSuffixes().contains(file.suffix(), Qt::CaseInsensitive)) {
      return file.absoluteFilePath();
    }
  }
  return {};
}

}  // namespace moraveen
