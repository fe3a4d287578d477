/*
 * Returns a GlyphRenderer closure that paints one character with Qt's text engine, in the given
 * font family and colour, onto a transparent square of SymbolBitmap::Size pixels. It then copies
 * the pixels row by row into the bitmap as non-premultiplied ARGB. Glyph 0 returns a default
 * SymbolBitmap without painting.
 */
#include "pictures/SymbolGlyphs.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextOption>

namespace moraveen {

GlyphRenderer QtGlyphRenderer() {
  return [](char16_t glyph, const std::string& fontFamily, TAlphaColor glyphColor) {
    SymbolBitmap bitmap;
    if (glyph == 0) return bitmap;

    QImage image(SymbolBitmap::Size, SymbolBitmap::Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      // The painter lives in its own block, so it is destroyed and painting finishes before the
      // image is converted below.
      QPainter painter(&image);
      QFont font(QString::fromStdString(fontFamily));
      font.setPixelSize(5);
      painter.setFont(font);
      painter.setPen(QColor::fromRgba(glyphColor));
      QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
      option.setWrapMode(QTextOption::NoWrap);
      option.setTextDirection(Qt::RightToLeft);
      painter.drawText(QRectF(0, 0, SymbolBitmap::Size, SymbolBitmap::Size), QString(QChar(glyph)), option);
    }

    // Painting is done premultiplied. The conversion makes each copied pixel a plain ARGB value of
    // the same layout as TAlphaColor.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < SymbolBitmap::Size; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
      std::copy(line, line + SymbolBitmap::Size, bitmap.pixels.begin() + y * SymbolBitmap::Size);
    }
    return bitmap;
  };
}

}  // namespace moraveen
