#pragma once

// The program's own pictures, drawn at run time: the logo, the about picture and the icons of
// the navigation pane.

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace moraveen {

enum class PaneGlyph { Menu, Home, Settings, Help, About, Exit };

// A line icon in one colour.
QIcon PaneIcon(PaneGlyph glyph, const QColor& color);

// The logo, a stitched heart on a piece of cloth, filling `bounds`.
void DrawLogo(QPainter& painter, const QRectF& bounds);

QIcon AppIcon();

constexpr int AboutPictureWidth = 300;
constexpr int AboutPictureHeight = 200;
QPixmap AboutPicture();

}  // namespace moraveen
