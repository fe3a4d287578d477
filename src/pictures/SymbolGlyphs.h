#pragma once

#include "design/TCharacters.h"

namespace moraveen {

// Draws symbol glyphs with Qt's text engine. Needs a QGuiApplication for the font database.
// Symbol fonts that are not installed fall back to an installed font.
GlyphRenderer QtGlyphRenderer();

}  // namespace moraveen
