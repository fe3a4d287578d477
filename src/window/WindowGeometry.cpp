#include "window/WindowGeometry.h"

#include <QByteArray>
#include <QWidget>

#include "settings/OptionsFile.h"

namespace moraveen {

namespace {

constexpr const char* GeometryKey = "windowGeometry";

}  // namespace

bool RestoreWindowGeometry(QWidget& window, const TOptionsFile& options) {
  const std::optional<std::string> stored = options.Text(GeometryKey);
  if (!stored) return false;
  return window.restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*stored)));
}

void StoreWindowGeometry(const QWidget& window, TOptionsFile& options) {
  options.SetText(GeometryKey, window.saveGeometry().toBase64().toStdString());
}

}  // namespace moraveen
