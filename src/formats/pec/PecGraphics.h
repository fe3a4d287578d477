#pragma once

// The 48 x 38 one-bit icons of a PEC section: a rounded frame with one pixel per stitch point,
// the design's bounding box scaled into the frame.

#include <array>
#include <cstdint>
#include <vector>

#include "stitches/Interfaces.h"

namespace moraveen {

class PecGraphics {
 public:
  static constexpr int Width = 48;
  static constexpr int Height = 38;
  static constexpr int RowBytes = Width / 8;
  using Icon = std::array<std::uint8_t, RowBytes * Height>;

  // The box (left, top)-(right, bottom) is centred in an icon of icon_width x icon_height with a
  // margin of 3 pixels. A box without extent in one direction takes the other direction's scale;
  // without extent in either it takes scale 1.
  PecGraphics(double left, double top, double right, double bottom, int icon_width, int icon_height);

  // The pixel column or row of a design coordinate (round half to even); -1 when outside the icon.
  int getX(double x) const;
  int getY(double Y) const;

  void draw(const Points& block);
  // The same for `count` points stored flat as x0, y0, x1, y1, ...
  void draw(ArrayView<CoordinateArray> xy, std::int32_t count);

  const Icon& getGraphics() const { return graphics; }
  void clear() { graphics = getEmpty(); }
  static Icon getEmpty();

  double Scale() const { return scale; }

 private:
  // The pixel columns (or rows) of every whole coordinate from `low` on, worked out once for the
  // many points of a large design.
  struct PixelTable {
    std::int64_t low = 0;
    std::vector<std::int8_t> pixels;
  };

  void plot(double x, double y);
  void plotPixel(int px, int py) {
    if (px < 0 || py < 0) return;
    graphics[static_cast<std::size_t>(RowBytes * py + px / 8)] |= static_cast<std::uint8_t>(1u << (px % 8));
  }
  void drawWhole(const std::int32_t* xy, std::int32_t count);
  PixelTable tableOf(double low, double high, int (PecGraphics::*pixel)(double) const) const;

  Icon graphics;
  double scale = 1;
  double transx = 0;
  double transy = 0;
  double left, top, right, bottom;
  PixelTable columns;  // made at the first draw of whole coordinates
  PixelTable rows;
};

}  // namespace moraveen
