#pragma once

#include <QImage>
#include <QPointF>

#include "design/UTypes.h"

namespace moraveen {

// Draws a straight line `width` pixels thick with flat ends onto a Format_ARGB32 picture: each
// pixel is blended with the colour (and its alpha) by the exact share of its area that the line
// covers. Work is
// proportional to the pixels the line crosses inside the picture, however far outside it the ends
// lie; a line of length 0 draws nothing.
void DrawThinLine(QImage& picture, QPointF from, QPointF to, double width, TAlphaColor color);

}  // namespace moraveen
