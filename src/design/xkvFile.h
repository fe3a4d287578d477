#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/UTypes.h"

namespace moraveen {

struct TBlockHeader {
  std::array<std::uint8_t, 4> ID{};
  std::uint8_t version = 0;
  std::uint8_t compression = 0;
  std::uint8_t subblocktype = 0;
  std::uint8_t unused = 0;
  std::int32_t LLength = 0;
  std::int32_t PLength = 0;
  friend bool operator==(const TBlockHeader&, const TBlockHeader&) = default;
};

// The content of one design file, as read.
class xkvFile {
 public:
  std::array<std::uint8_t, 4> Header{};
  TBlockHeader FileHeader;
  TBlockHeader MainBlockHeader;
  std::string colorsname;
  std::string CharsName;
  std::string fontname;
  std::uint16_t fontstyle = 0;
  std::uint16_t fontCharset = 0;
  std::int32_t usedColors = 0;
  std::uint32_t fWhite = 0;
  std::uint32_t fBlack = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string Title;
  std::string Description;
  std::string tfontname;
  std::int32_t tfontSize = 0;
  std::uint16_t TFontStyle = 0;
  std::uint16_t TFontCharset = 0;
  std::string cfontname;
  std::int32_t cfontSize = 0;
  std::uint16_t cfontStyle = 0;
  std::uint16_t cfontCharset = 0;
  double stitchLen = 0;
  double stitchBackLen = 0;
  double stitchBaseLen = 0;
  TAlphaColor bg = 0;
  TBlockHeader CharactersBlockHeader;
  std::string characters;
  TBlockHeader ColorsBlockHeader;
  // Colour number -> colour; the numbers are 0..n-1 in file order, so the index is the key.
  std::vector<TColorInfo> Colors;
  TBlockHeader PixelsBlockHeader;
  CellGrid Pixels;
  TBlockHeader BackStitchesBlockHeader;
  TBlockHeader QuarterStitchesBlockHeader;
  // Half-cell grid of 2*width x 2*height; empty when the file has no quarter-stitch block.
  CellGrid QuarterStitchesPixels;
  TBlockHeader FrenchKnotsBlockHeader;
  std::vector<TFrenchKnot> frenchKnots;
  TBlockHeader RhodesBlockHeader;
  std::vector<std::unique_ptr<TRhode>> Rhodes;
  std::vector<TBackStitch> BackStitches;

  // The colour stored under a colour number, or null when the number is not a key of Colors.
  const TColorInfo* findColor(std::int32_t number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= Colors.size()) return nullptr;
    return &Colors[static_cast<std::size_t>(number)];
  }
};

}  // namespace moraveen
