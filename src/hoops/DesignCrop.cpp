#include "hoops/DesignCrop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace moraveen {

namespace {

// The fields the conversion reads besides the cells and back stitches.
xkvFile WithTextAndColors(const xkvFile& design) {
  xkvFile out;
  out.Title = design.Title;
  out.Description = design.Description;
  out.Colors = design.Colors;
  out.colorsname = design.colorsname;
  out.CharsName = design.CharsName;
  out.bg = design.bg;
  return out;
}

// Which of the parts along one axis holds `middle` (in half cells): the last whose start is at or
// before it, so a stitch on a line between parts goes to the later part.
std::size_t PartAlong(const std::vector<std::int32_t>& starts, double middle) {
  const auto after = std::upper_bound(starts.begin(), starts.end(), middle,
                                      [](double value, std::int32_t start) { return value < 2.0 * start; });
  return static_cast<std::size_t>(std::max<std::ptrdiff_t>(std::distance(starts.begin(), after) - 1, 0));
}

// Where the segment crosses the lines x = 2*start (or y), strictly between its ends, as fractions.
void AddCrossings(std::int32_t from, std::int32_t to, const std::vector<std::int32_t>& starts,
                  std::vector<double>& fractions) {
  if (from == to) return;
  for (std::int32_t start : starts) {
    const std::int32_t line = 2 * start;
    if ((line > from && line < to) || (line < from && line > to)) {
      fractions.push_back(static_cast<double>(line - from) / (to - from));
    }
  }
}

}  // namespace

std::optional<CellRect> StitchedCells(const xkvFile& design) {
  const std::int32_t width = design.Pixels.width();
  std::optional<CellRect> found;
  std::size_t i = 0;
  for (std::int16_t cell : design.Pixels.cells()) {
    const auto x = static_cast<std::int32_t>(i % static_cast<std::size_t>(width));
    const auto y = static_cast<std::int32_t>(i / static_cast<std::size_t>(width));
    ++i;
    if (design.findColor(cell) == nullptr) continue;
    if (!found) found = CellRect{x, y, x + 1, y + 1};
    found->x0 = std::min(found->x0, x);
    found->x1 = std::max(found->x1, x + 1);
    found->y1 = y + 1;  // rows come in order
  }
  return found;
}

xkvFile CropDesign(const xkvFile& design, const CellRect& part,
                   const std::vector<TBackStitch>& backStitches) {
  xkvFile out = WithTextAndColors(design);
  out.width = part.width();
  out.height = part.height();
  out.Pixels = CellGrid(part.width(), part.height());
  for (std::int32_t y = 0; y < part.height(); ++y) {
    const auto row = design.Pixels.cells().begin() +
                     static_cast<std::ptrdiff_t>(part.y0 + y) * design.Pixels.width() + part.x0;
    std::copy(row, row + part.width(),
              out.Pixels.cells().begin() + static_cast<std::ptrdiff_t>(y) * part.width());
  }
  const TPoint shift{2 * part.x0, 2 * part.y0};
  for (TBackStitch stitch : backStitches) {
    stitch.FromPoint = {stitch.FromPoint.X - shift.X, stitch.FromPoint.Y - shift.Y};
    stitch.ToPoint = {stitch.ToPoint.X - shift.X, stitch.ToPoint.Y - shift.Y};
    out.BackStitches.push_back(stitch);
  }
  return out;
}

xkvFile TurnDesign(const xkvFile& design) {
  const std::int32_t width = design.Pixels.width();
  const std::int32_t height = design.Pixels.height();
  xkvFile out = WithTextAndColors(design);
  out.width = height;
  out.height = width;
  out.Pixels = CellGrid(height, width);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) out.Pixels.set(height - 1 - y, x, design.Pixels.at(x, y));
  }
  const auto turn = [height](TPoint p) { return TPoint{2 * height - p.Y, p.X}; };
  for (TBackStitch stitch : design.BackStitches) {
    stitch.FromPoint = turn(stitch.FromPoint);
    stitch.ToPoint = turn(stitch.ToPoint);
    out.BackStitches.push_back(stitch);
  }
  return out;
}

std::vector<std::vector<TBackStitch>> DealBackStitches(const std::vector<TBackStitch>& stitches,
                                                       const std::vector<std::int32_t>& columnStarts,
                                                       const std::vector<std::int32_t>& rowStarts) {
  std::vector<std::vector<TBackStitch>> parts(columnStarts.size() * rowStarts.size());
  for (const TBackStitch& stitch : stitches) {
    const TPoint a = stitch.FromPoint;
    const TPoint b = stitch.ToPoint;
    std::vector<double> cuts{0.0, 1.0};
    AddCrossings(a.X, b.X, columnStarts, cuts);
    AddCrossings(a.Y, b.Y, rowStarts, cuts);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const auto at = [&](double t) {
      return TPoint{static_cast<std::int32_t>(std::lround(a.X + t * (b.X - a.X))),
                    static_cast<std::int32_t>(std::lround(a.Y + t * (b.Y - a.Y)))};
    };
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      TBackStitch piece = stitch;
      piece.FromPoint = at(cuts[k]);
      piece.ToPoint = at(cuts[k + 1]);
      if (piece.FromPoint == piece.ToPoint) continue;
      const double middleX = a.X + (cuts[k] + cuts[k + 1]) / 2 * (b.X - a.X);
      const double middleY = a.Y + (cuts[k] + cuts[k + 1]) / 2 * (b.Y - a.Y);
      const std::size_t column = PartAlong(columnStarts, middleX);
      const std::size_t row = PartAlong(rowStarts, middleY);
      parts[row * columnStarts.size() + column].push_back(piece);
    }
  }
  return parts;
}

}  // namespace moraveen
