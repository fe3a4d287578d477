/*
 * Encodes the picture as PNG into a Qt memory buffer through Qt's image writer and copies the
 * bytes out, throwing Error when Qt cannot encode it.
 */
#include "pictures/PngBytes.h"

#include <QBuffer>
#include <QByteArray>

#include "common/Error.h"

namespace moraveen {

std::vector<std::uint8_t> EncodePng(const QImage& picture) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) throw Error("the picture could not be encoded as PNG");
  return std::vector<std::uint8_t>(png.begin(), png.end());
}

}  // namespace moraveen
