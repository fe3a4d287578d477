#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "design/UTypes.h"

namespace moraveen {

// Draws one symbol glyph (10 x 10, glyph at size 5 in the given font family and colour, placed
// leading/centred). Supplied by the picture layer; without one, symbol bitmaps stay transparent.
// A glyph of 0 means "no symbol": the bitmap stays empty.
using GlyphRenderer =
    std::function<SymbolBitmap(char16_t glyph, const std::string& fontFamily, TAlphaColor glyphColor)>;

// The active symbol set of an opened design, with one symbol bitmap per used colour.
class TCharacters {
 public:
  // `colors` is the colour table of the document that owns the set; it must outlive the set.
  TCharacters(std::u16string characters, const ColorTable& colors, GlyphRenderer renderer = {});

  // Variant number -> colour -> bitmap (null: the colour has no bitmap). Only variant 0 exists.
  std::map<std::int32_t, std::unordered_map<TAlphaColor, std::unique_ptr<SymbolBitmap>>> dic;
  std::string ffontname;
  std::uint8_t ffontcharset = 0;
  std::string CharsName;
  std::u16string fcharacters;
  std::vector<std::int32_t> CharsUsed;

  const std::string& fontname() const { return ffontname; }
  // Sets the font and rebuilds every symbol bitmap.
  void SetFontName(const std::string& name);
  // The symbol bitmap of a colour of the colour table; throws Error for an unknown colour.
  std::unique_ptr<SymbolBitmap> CharToBitmap(TAlphaColor color, std::int32_t variant) const;
  void clearCharsused();

  // The symbol at a position, or nothing when the position is outside the set.
  std::optional<char16_t> SymbolAt(std::int32_t charID) const;

 private:
  const ColorTable& colors_;
  GlyphRenderer renderer_;
};

}  // namespace moraveen
