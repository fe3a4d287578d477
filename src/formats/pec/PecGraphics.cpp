/*
 * Renders design points into the one-bit PEC icons. The constructor picks one scale and two
 * offsets that centre the design's bounding box. getX and getY map a coordinate through them and
 * round it to a pixel, and plotPixel sets that pixel's bit. Points with whole coordinates go
 * through drawWhole, which builds a lookup table per axis at its first call and keeps it for later
 * draws, because a table depends only on the box and the scale. A point outside a table falls back
 * to the direct mapping.
 */
#include "formats/pec/PecGraphics.h"

#include <cmath>

#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

// Pixels per unit that fit `extent` units into `room` pixels; +infinity when the box has no extent.
double Ratio(double room, double extent) {
  return extent > 0 ? room / extent : std::numeric_limits<double>::infinity();
}

// Rounds to the nearest pixel, half to even, and rejects pixels outside [0, limit). Adding and
// removing 1.5 * 2^52 rounds in the default rounding mode without a library call.
int Pixel(double v, int limit) {
  // NaN fails both comparisons and is rejected here.
  if (!(v > -1 && v < limit)) return -1;
  constexpr double Shift = 6755399441055744.0;
  // The sum lands on a spacing of 1, so 2.5 becomes 2 and 3.5 becomes 4.
  const double p = (v + Shift) - Shift;
  // A value of -0.4 rounds to 0 and is kept, while -0.6 rounds to -1 and is rejected.
  return (p >= 0 && p < limit) ? static_cast<int>(p) : -1;
}

}  // namespace

PecGraphics::PecGraphics(double left, double top, double right, double bottom, int icon_width,
                         int icon_height)
    : graphics(getEmpty()), left(left), top(top), right(right), bottom(bottom) {
  // Six pixels come off each direction for the 3-pixel margin on both sides.
  const double sx = Ratio(icon_width - 6, right - left);
  const double sy = Ratio(icon_height - 6, bottom - top);
  // The smaller ratio keeps both directions inside the icon, and an infinite ratio from a flat
  // direction always loses to a finite one.
  scale = sx < sy ? sx : sy;
  // Both ratios are infinite only when the box is a single point.
  if (std::isinf(scale)) scale = 1;
  // The box centre maps to the icon centre. For left 0, right 420 and width 48, the scale is 42 /
  // 420 = 0.1, so transx = 24 - 0.1 * 210 = 3.
  transx = icon_width / 2.0 - scale * (right + left) / 2;
  transy = icon_height / 2.0 - scale * (bottom + top) / 2;
}

int PecGraphics::getX(double x) const { return Pixel(x * scale + transx, Width); }

int PecGraphics::getY(double Y) const { return Pixel(Y * scale + transy, Height); }

void PecGraphics::plot(double x, double y) { plotPixel(getX(x), getY(y)); }

void PecGraphics::draw(const Points& block) {
  for (std::int32_t i = 0; i < block.size(); ++i) plot(block.getX(i), block.getY(i));
}

void PecGraphics::draw(ArrayView<CoordinateArray> xy, std::int32_t count) {
  if (const std::int32_t* whole = xy.narrowData()) return drawWhole(whole, count);
  for (std::int32_t i = 0; i < count; ++i) plot(xy[2 * i], xy[2 * i + 1]);
}

PecGraphics::PixelTable PecGraphics::tableOf(double low, double high,
                                             int (PecGraphics::*pixel)(double) const) const {
  // A table holds at most 2^22 entries. A wider box gets an empty table, and drawWhole then maps
  // every point directly.
  constexpr double kMostEntries = 1 << 22;
  PixelTable table;
  // These bounds also keep ceil and floor within int64, and the negated test refuses NaN.
  if (!(low >= -2147483648.0 && high <= 2147483647.0 && high - low < kMostEntries)) return table;
  table.low = static_cast<std::int64_t>(std::ceil(low));
  const auto last = static_cast<std::int64_t>(std::floor(high));
  for (std::int64_t v = table.low; v <= last; ++v)
    table.pixels.push_back(static_cast<std::int8_t>((this->*pixel)(static_cast<double>(v))));
  return table;
}

// The same pixels as plot gives, looked up where the table has the coordinate.
void PecGraphics::drawWhole(const std::int32_t* xy, std::int32_t count) {
  // The table is made once and reused, since the box and the scale are fixed at construction.
  if (columns.pixels.empty()) columns = tableOf(left, right, &PecGraphics::getX);
  if (rows.pixels.empty()) rows = tableOf(top, bottom, &PecGraphics::getY);
  const auto lookUp = [this](const PixelTable& table, std::int32_t v,
                             int (PecGraphics::*pixel)(double) const) {
    // A coordinate below low wraps to a huge unsigned index, so it falls to the direct call just
    // as one past the end does.
    const auto at = static_cast<std::uint64_t>(v - table.low);
    return at < table.pixels.size() ? table.pixels[at] : (this->*pixel)(v);
  };
  for (std::int32_t i = 0; i < count; ++i) {
    plotPixel(lookUp(columns, xy[2 * i], &PecGraphics::getX),
              lookUp(rows, xy[2 * i + 1], &PecGraphics::getY));
  }
}

PecGraphics::Icon PecGraphics::getEmpty() {
  Icon icon{};
  auto row = [&icon](int y, std::array<std::uint8_t, RowBytes> bytes) {
    for (int b = 0; b < RowBytes; ++b)
      icon[static_cast<std::size_t>(RowBytes * y + b)] = bytes[static_cast<std::size_t>(b)];
  };
  const std::array<std::uint8_t, RowBytes> edge{0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
  const std::array<std::uint8_t, RowBytes> corner1{0x08, 0x00, 0x00, 0x00, 0x00, 0x10};
  const std::array<std::uint8_t, RowBytes> corner2{0x04, 0x00, 0x00, 0x00, 0x00, 0x20};
  const std::array<std::uint8_t, RowBytes> side{0x02, 0x00, 0x00, 0x00, 0x00, 0x40};
  // Rows 1 to 36 carry the frame, and rows 0 and 37 stay zero.
  row(1, edge);
  row(2, corner1);
  row(3, corner2);
  for (int y = 4; y <= 33; ++y) row(y, side);
  row(34, corner2);
  row(35, corner1);
  row(36, edge);
  return icon;
}

}  // namespace moraveen
