/*
 * Keeps the window's geometry as base64 text under one options key and restores it from there.
 * Also fits a rectangle into a screen's free area by first shrinking it to that area's size and
 * then sliding it inside.
 */
#include "window/WindowGeometry.h"

#include <QByteArray>
#include <QWidget>
#include <algorithm>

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

QRect KeptOnScreen(QRect geometry, QRect available) {
  geometry.setSize(geometry.size().boundedTo(available.size()));
  // right() is inclusive, hence the + 1: an 800 px window on an area spanning 0..1919 may start at
  // most at 1919 - 800 + 1 = 1120.
  geometry.moveLeft(std::clamp(geometry.left(), available.left(), available.right() - geometry.width() + 1));
  geometry.moveTop(std::clamp(geometry.top(), available.top(), available.bottom() - geometry.height() + 1));
  return geometry;
}

void StoreWindowGeometry(const QWidget& window, TOptionsFile& options) {
  options.SetText(GeometryKey, window.saveGeometry().toBase64().toStdString());
}

}  // namespace moraveen
