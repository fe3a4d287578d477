/*
 * Holds a symbol set and makes one symbol bitmap per table colour, drawn by the injected renderer
 * in black or white depending on the colour's lightness.
 */
#include "design/TCharacters.h"

#include <algorithm>
#include <utility>

#include "common/Error.h"

namespace moraveen {

namespace {

constexpr TAlphaColor kBlackGlyph = 0xFF000000;
constexpr TAlphaColor kWhiteGlyph = 0xFFFFFFFF;

// Light colours get a black symbol, dark ones a white symbol. Single precision on purpose: pure
// red lands exactly on 0.5 and must stay on the white side.
TAlphaColor GlyphColorFor(TAlphaColor color) {
  const int r = (color >> 16) & 0xFF;
  const int g = (color >> 8) & 0xFF;
  const int b = color & 0xFF;
  const int hi = std::max({r, g, b});
  const int lo = std::min({r, g, b});
  // Lightness is (max+min)/510: a light grey of 200,200,200 gives about 0.78 and so a black
  // symbol.
  const float lightness = static_cast<float>(hi + lo) / (2.0f * 255.0f);
  return lightness > 0.5f ? kBlackGlyph : kWhiteGlyph;
}

}  // namespace

TCharacters::TCharacters(std::u16string characters, const ColorTable& colors, GlyphRenderer renderer)
    : fcharacters(std::move(characters)), colors_(colors), renderer_(std::move(renderer)) {
  CharsUsed.assign(fcharacters.size(), 0);
  // Creates variant 0 with an empty map so that SetFontName has a variant to fill.
  dic[0];
}

void TCharacters::SetFontName(const std::string& name) {
  ffontname = name;
  for (auto& [variant, bitmaps] : dic) {
    bitmaps.clear();
    for (const auto& [color, info] : colors_) {
      // Colours with a count below 1 get a null entry, so no glyph is drawn for them.
      if (info.colorCount < 1) {
        bitmaps.emplace(color, nullptr);
      } else {
        bitmaps.emplace(color, CharToBitmap(color, variant));
      }
    }
  }
}

std::unique_ptr<SymbolBitmap> TCharacters::CharToBitmap(TAlphaColor color, std::int32_t /*variant*/) const {
  const TColorInfo* info = colors_.find(color);
  if (info == nullptr) {
    throw Error("symbol bitmap: colour " + ColorHexName(color) + " is not in the colour table");
  }
  auto bitmap = std::make_unique<SymbolBitmap>();
  const std::optional<char16_t> glyph = SymbolAt(info->charID);
  // A symbol position outside the set, or a missing renderer, leaves the bitmap transparent.
  if (glyph && renderer_) {
    *bitmap = renderer_(*glyph, ffontname, GlyphColorFor(color));
  }
  return bitmap;
}

// Keeps the size, which matches the symbol count.
void TCharacters::clearCharsused() { std::fill(CharsUsed.begin(), CharsUsed.end(), 0); }

std::optional<char16_t> TCharacters::SymbolAt(std::int32_t charID) const {
  // Negative and too-large positions both give nothing.
  if (charID < 0 || static_cast<std::size_t>(charID) >= fcharacters.size()) return std::nullopt;
  return fcharacters[static_cast<std::size_t>(charID)];
}

}  // namespace moraveen
