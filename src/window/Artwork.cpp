/*
 * Paints the program's pictures with QPainter at run time. Pane icons are line drawings on a
 * 24-unit grid, each drawn at two scales into one QIcon. DrawLogo paints a square of cloth with a
 * cell grid and a cross-stitched heart. AppIcon renders the logo at several pixel sizes, and
 * AboutPicture sets it on a rounded card beside the name, a tagline and the version.
 */
#include "window/Artwork.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace moraveen {

namespace {

// The side of the icons' drawing grid; every glyph's coordinates fall inside it.
constexpr int IconSize = 24;

// The logo's stitches: X marks a cross.
constexpr std::array<const char*, 6> HeartRows = {
    ".XX.XX.", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX..", "...X...",
};

// Round caps and joins soften the line ends. Width 2 is in grid units, so it becomes 4 pixels at
// scale 2.
QPen IconPen(const QColor& color, qreal width = 2.0) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawMenu(QPainter& p) {
  for (const qreal y : {6.0, 12.0, 18.0}) p.drawLine(QPointF(4, y), QPointF(20, y));
}

void DrawHome(QPainter& p) {
  const std::array<QPointF, 3> roof = {QPointF(3, 12), QPointF(12, 4), QPointF(21, 12)};
  p.drawPolyline(roof.data(), static_cast<int>(roof.size()));
  const std::array<QPointF, 4> walls = {QPointF(6, 10), QPointF(6, 20), QPointF(18, 20), QPointF(18, 10)};
  p.drawPolyline(walls.data(), static_cast<int>(walls.size()));
  // The door stands on the walls' floor line: it runs from y 14 to y 20.
  p.drawRect(QRectF(10, 14, 4, 6));
}

void DrawSettings(QPainter& p) {
  const QPointF centre(12, 12);
  constexpr int teeth = 8;
  for (int i = 0; i < teeth; ++i) {
    // There are eight teeth, one every 45 degrees. Each tooth is a radial line from radius 6.5 out
    // to 9.5.
    const double angle = i * 2.0 * M_PI / teeth;
    const QPointF dir(std::cos(angle), std::sin(angle));
    p.drawLine(centre + dir * 6.5, centre + dir * 9.5);
  }
  // The ring's radius equals the teeth's inner end, so the teeth stand on it; the small circle is
  // the hub.
  p.drawEllipse(centre, 6.5, 6.5);
  p.drawEllipse(centre, 2.5, 2.5);
}

void DrawHelp(QPainter& p) {
  p.drawEllipse(QPointF(12, 12), 9, 9);
  QPainterPath hook;
  hook.moveTo(9, 9.5);
  // The first curve arches over from (9, 9.5) to (15.5, 9.5); the second bends down to the stem's
  // end at (12, 14.5).
  hook.cubicTo(9, 5.5, 15.5, 5.5, 15.5, 9.5);
  hook.cubicTo(15.5, 12, 12, 12, 12, 14.5);
  p.drawPath(hook);
  // With a 2-unit pen and round caps, the point shows as a round dot, left a gap below the stem.
  p.drawPoint(QPointF(12, 17.5));
}

void DrawAbout(QPainter& p) {
  p.drawEllipse(QPointF(12, 12), 9, 9);
  p.drawLine(QPointF(12, 11), QPointF(12, 17));
  // The dot sits above the stem, which runs from y 11 down to 17.
  p.drawPoint(QPointF(12, 7.5));
}

void DrawExit(QPainter& p) {
  const std::array<QPointF, 4> door = {QPointF(13, 4), QPointF(5, 4), QPointF(5, 20), QPointF(13, 20)};
  p.drawPolyline(door.data(), static_cast<int>(door.size()));
  // The arrow's shaft leaves the open side of the door; both head strokes meet its tip at (21,
  // 12).
  p.drawLine(QPointF(10, 12), QPointF(21, 12));
  p.drawLine(QPointF(17, 8), QPointF(21, 12));
  p.drawLine(QPointF(17, 16), QPointF(21, 12));
}

QPixmap DrawIcon(PaneGlyph glyph, const QColor& color, qreal scale) {
  // The pixmap is 24 times the scale in pixels, and p.scale makes the 24-unit drawing fill it: 48
  // by 48 at scale 2.
  QPixmap pixmap(QSize(IconSize, IconSize) * scale);
  // A new QPixmap's content is undefined, so it is cleared to transparent before drawing.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  p.setPen(IconPen(color));
  p.setBrush(Qt::NoBrush);
  switch (glyph) {
    case PaneGlyph::Menu:
      DrawMenu(p);
      break;
    case PaneGlyph::Home:
      DrawHome(p);
      break;
    case PaneGlyph::Settings:
      DrawSettings(p);
      break;
    case PaneGlyph::Help:
      DrawHelp(p);
      break;
    case PaneGlyph::About:
      DrawAbout(p);
      break;
    case PaneGlyph::Exit:
      DrawExit(p);
      break;
  }
  return pixmap;
}

}  // namespace

QIcon PaneIcon(PaneGlyph glyph, const QColor& color) {
  QIcon icon;
  // QIcon keeps the 24-pixel and 48-pixel renderings and picks the one closest to the size asked
  // for.
  for (const qreal scale : {1.0, 2.0}) icon.addPixmap(DrawIcon(glyph, color, scale));
  return icon;
}

void DrawLogo(QPainter& painter, const QRectF& bounds) {
  // Save and restore keep the caller's pen, brush and render hints.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = std::min(bounds.width(), bounds.height());
  // The cloth is the largest centred square: bounds of 300 by 200 give a side of 200, spanning x
  // 50 to 250.
  const QRectF cloth(bounds.center() - QPointF(side / 2, side / 2), QSizeF(side, side));

  QLinearGradient linen(cloth.topLeft(), cloth.bottomRight());
  linen.setColorAt(0, QColor(0xFB, 0xF6, 0xEA));
  linen.setColorAt(1, QColor(0xEE, 0xE3, 0xCC));
  painter.setPen(QPen(QColor(0xB8, 0xA8, 0x88), side / 64));
  painter.setBrush(linen);
  // The border is inset by its own pen width so it is not clipped; the corner radius is an eighth
  // of the side.
  painter.drawRoundedRect(cloth.adjusted(side / 64, side / 64, -side / 64, -side / 64), side / 8, side / 8);

  // Eight by eight cells of cloth; the heart takes seven by six of them.
  constexpr int cells = 8;
  // The grid takes 80% of the side, with 10% margins: a side of 108 gives cells of 10.8 and an
  // origin 10.8 in.
  const qreal cell = side * 0.8 / cells;
  const QPointF origin = cloth.topLeft() + QPointF(side * 0.1, side * 0.1);
  // Grid lines are never thinner than 0.5, so at 16 pixels (16/256 is about 0.06) they still show.
  painter.setPen(QPen(QColor(0xD9, 0xCC, 0xB0), std::max<qreal>(side / 256, 0.5)));
  for (int i = 0; i <= cells; ++i) {
    painter.drawLine(origin + QPointF(i * cell, 0), origin + QPointF(i * cell, cells * cell));
    painter.drawLine(origin + QPointF(0, i * cell), origin + QPointF(cells * cell, i * cell));
  }

  // Half a cell across centres the seven-cell rows in eight columns; one cell down leaves an empty
  // row above and below the six rows.
  const QPointF heartOrigin = origin + QPointF(cell / 2, cell);
  const QColor threads[2] = {QColor(0xC2, 0x18, 0x3C), QColor(0xE0, 0x4A, 0x64)};
  const qreal inset = cell * 0.18;
  for (std::size_t row = 0; row < HeartRows.size(); ++row) {
    // Each row is read up to its terminator, so the rows set the heart's width.
    for (int col = 0; HeartRows[row][col] != '\0'; ++col) {
      if (HeartRows[row][col] != 'X') continue;
      const QRectF c(heartOrigin + QPointF(col * cell, static_cast<qreal>(row) * cell), QSizeF(cell, cell));
      const QRectF s = c.adjusted(inset, inset, -inset, -inset);
      // The two thread tones alternate by row plus column, in a checkerboard. Each leg is 22% of a
      // cell wide on a square inset 18% from each side.
      painter.setPen(
          QPen(threads[(row + static_cast<std::size_t>(col)) % 2], cell * 0.22, Qt::SolidLine, Qt::RoundCap));
      // The bottom-left to top-right leg is drawn first; the other leg lies over it.
      painter.drawLine(s.bottomLeft(), s.topRight());
      painter.drawLine(s.topLeft(), s.bottomRight());
    }
  }
  painter.restore();
}

QIcon AppIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawLogo(painter, QRectF(0, 0, size, size));
    // Painting is ended before the pixmap is handed to the icon, while the painter is still in
    // scope.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QPixmap AboutPicture() {
  QPixmap pixmap(AboutPictureWidth, AboutPictureHeight);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  const QRectF card(0.5, 0.5, AboutPictureWidth - 1, AboutPictureHeight - 1);
  QLinearGradient background(card.topLeft(), card.bottomLeft());
  background.setColorAt(0, QColor(0x2F, 0x35, 0x42));
  background.setColorAt(1, QColor(0x1E, 0x22, 0x2B));
  painter.setPen(Qt::NoPen);
  painter.setBrush(background);
  painter.drawRoundedRect(card, 14, 14);

  // The logo is 108 pixels square at the left; the text area starts at 138, 12 pixels past it.
  DrawLogo(painter, QRectF(18, 46, 108, 108));

  // The name as large as fits beside the logo, whatever font the system supplies.
  const QRectF text(138, 46, 148, 108);
  QFont title = painter.font();
  title.setBold(true);
  // Sizes from 30 down to 13 are tried, and the first whose name fits 148 pixels is kept. If none
  // fits, the last one tried, 13, stays set.
  for (int size = 30; size > 12; --size) {
    title.setPixelSize(size);
    if (QFontMetrics(title).horizontalAdvance(QStringLiteral("Moraveen")) <= text.width()) break;
  }
  painter.setFont(title);
  painter.setPen(QColor(0xFB, 0xF6, 0xEA));
  // The name fills a 40-pixel band at the top of the text area.
  painter.drawText(QRectF(text.left(), text.top(), text.width(), 40), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Moraveen"));

  QFont small = painter.font();
  small.setBold(false);
  small.setPixelSize(12);
  painter.setFont(small);
  painter.setPen(QColor(0xC9, 0xCE, 0xD8));
  // The tagline starts 44 pixels down and wraps within a 40-pixel band.
  painter.drawText(QRectF(text.left(), text.top() + 44, text.width(), 40),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("From cross stitch to machine embroidery"));
  painter.setPen(QColor(0x8A, 0x93, 0xA5));
  // The version sits in the text area's last 20 pixels, ending at y 154 like the logo (46 + 108).
  painter.drawText(QRectF(text.left(), text.bottom() - 20, text.width(), 20),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Version " MORAVEEN_VERSION));
  return pixmap;
}

}  // namespace moraveen
