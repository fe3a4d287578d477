/*
 * Picks, from the URLs of a drag or drop, the first local regular file that has a design suffix or
 * that EmbroideryFormatOf recognises, and returns its absolute path. Opens holds the test and
 * DroppedDesign walks the URLs in order.
 */
#include "window/DropOpen.h"

#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include "output/ReadEmbFile.h"

namespace moraveen {

namespace {

bool Opens(const QFileInfo& file) {
  static const QStringList designSuffixes{QStringLiteral("xkv"), QStringLiteral("xkvp")};
  // The suffix test ignores case, so "DESIGN.XKVP" passes as well as "design.xkvp".
  return designSuffixes.contains(file.suffix(), Qt::CaseInsensitive) ||
         EmbroideryFormatOf(file.filePath().toStdString()) != nullptr;
}

}  // namespace

QString DroppedDesign(const QMimeData& data) {
  for (const QUrl& url : data.urls()) {
    if (!url.isLocalFile()) continue;
    const QFileInfo file(url.toLocalFile());
    if (file.isFile() && Opens(file)) return file.absoluteFilePath();
  }
  return {};
}

}  // namespace moraveen
