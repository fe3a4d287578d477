/*
 * Builds smaller or rotated designs for hoops too small for the whole design. StitchedCells finds
 * the bounding rectangle of coloured cells. CropDesign copies one rectangle's cells and quarter
 * cells and shifts the stitches it is given onto the part's own grid. TurnDesign rotates cells,
 * quarter cells and stitches together. The Deal functions split back stitches, knots and rhodes
 * among a grid of parts given by the first cell of each column and row. They return one list per
 * part in reading order, to be passed to CropDesign for that part. Points are on the half-cell
 * grid, so part starts in cells are doubled before comparing.
 */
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
  // Starts are in cells and `middle` is in half cells, hence 2 × start. For example, with starts
  // {0, 10, 20}, a middle of 20 finds index 2 and gives part 1, while 19.5 gives part 0.
  const auto after = std::upper_bound(starts.begin(), starts.end(), middle,
                                      [](double value, std::int32_t start) { return value < 2.0 * start; });
  // A middle before the first start still maps to part 0.
  return static_cast<std::size_t>(std::max<std::ptrdiff_t>(std::distance(starts.begin(), after) - 1, 0));
}

// Where the segment crosses the lines x = 2*start (or y), strictly between its ends, as fractions.
void AddCrossings(std::int32_t from, std::int32_t to, const std::vector<std::int32_t>& starts,
                  std::vector<double>& fractions) {
  // A segment with no extent on this axis crosses no line, and skipping it avoids dividing by
  // zero.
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
    // Cells are visited in row-major order, so the running index gives the column and row.
    const auto x = static_cast<std::int32_t>(i % static_cast<std::size_t>(width));
    const auto y = static_cast<std::int32_t>(i / static_cast<std::size_t>(width));
    ++i;
    // A cell whose value has no colour in the table counts as unstitched.
    if (design.findColor(cell) == nullptr) continue;
    if (!found) found = CellRect{x, y, x + 1, y + 1};
    found->x0 = std::min(found->x0, x);
    found->x1 = std::max(found->x1, x + 1);
    // Rows arrive in increasing order, so the latest stitched row is the bottom. The top was set
    // when the first stitched cell was found.
    found->y1 = y + 1;  // rows come in order
  }
  return found;
}

xkvFile CropDesign(const xkvFile& design, const CellRect& part, const std::vector<TBackStitch>& backStitches,
                   const std::vector<TFrenchKnot>& knots, const std::vector<TRhode>& rhodes) {
  xkvFile out = WithTextAndColors(design);
  out.width = part.width();
  out.height = part.height();
  out.Pixels = CellGrid(part.width(), part.height());
  for (std::int32_t y = 0; y < part.height(); ++y) {
    // Each part row is copied as one run from the design's row-major grid.
    const auto row = design.Pixels.cells().begin() +
                     static_cast<std::ptrdiff_t>(part.y0 + y) * design.Pixels.width() + part.x0;
    std::copy(row, row + part.width(),
              out.Pixels.cells().begin() + static_cast<std::ptrdiff_t>(y) * part.width());
  }
  const CellGrid& quarters = design.QuarterStitchesPixels;
  if (!quarters.empty()) {
    // The quarter grid has twice the resolution, so the part's origin and size double.
    out.QuarterStitchesPixels = CellGrid(2 * part.width(), 2 * part.height());
    for (std::int32_t y = 0; y < 2 * part.height(); ++y)
      for (std::int32_t x = 0; x < 2 * part.width(); ++x)
        out.QuarterStitchesPixels.set(x, y, quarters.at(2 * part.x0 + x, 2 * part.y0 + y));
  }
  // Stitch points are on the half-cell grid, so the shift is twice the part's cell origin.
  const auto shifted = [&](TPoint p) { return TPoint{p.X - 2 * part.x0, p.Y - 2 * part.y0}; };
  const auto shiftedStitch = [&](TBackStitch stitch) {
    stitch.FromPoint = shifted(stitch.FromPoint);
    stitch.ToPoint = shifted(stitch.ToPoint);
    return stitch;
  };
  for (const TBackStitch& stitch : backStitches) out.BackStitches.push_back(shiftedStitch(stitch));
  for (TFrenchKnot knot : knots) {
    knot.Center = shifted(knot.Center);
    out.frenchKnots.push_back(knot);
  }
  for (const TRhode& rhode : rhodes) {
    auto moved = rhode.Clone();
    for (TBackStitch& stitch : moved->stitches) stitch = shiftedStitch(stitch);
    out.Rhodes.push_back(std::move(moved));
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
    // Cell (x, y) moves to column height − 1 − y, row x. With a height of 2, row 0 becomes column
    // 1, the last one.
    for (std::int32_t x = 0; x < width; ++x) out.Pixels.set(height - 1 - y, x, design.Pixels.at(x, y));
  }
  const CellGrid& quarters = design.QuarterStitchesPixels;
  if (!quarters.empty()) {
    out.QuarterStitchesPixels = CellGrid(quarters.height(), quarters.width());
    for (std::int32_t y = 0; y < quarters.height(); ++y)
      for (std::int32_t x = 0; x < quarters.width(); ++x)
        out.QuarterStitchesPixels.set(quarters.height() - 1 - y, x, quarters.at(x, y));
  }
  // Points mark cell corners, so a height of h cells spans 2h half cells and y turns into 2h − Y,
  // not 2h − 1 − Y.
  const auto turn = [height](TPoint p) { return TPoint{2 * height - p.Y, p.X}; };
  const auto turnStitch = [&](TBackStitch stitch) {
    stitch.FromPoint = turn(stitch.FromPoint);
    stitch.ToPoint = turn(stitch.ToPoint);
    return stitch;
  };
  for (const TBackStitch& stitch : design.BackStitches) out.BackStitches.push_back(turnStitch(stitch));
  for (TFrenchKnot knot : design.frenchKnots) {
    knot.Center = turn(knot.Center);
    out.frenchKnots.push_back(knot);
  }
  for (const auto& rhode : design.Rhodes) {
    auto turned = rhode->Clone();
    for (TBackStitch& stitch : turned->stitches) stitch = turnStitch(stitch);
    out.Rhodes.push_back(std::move(turned));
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
    // Starting with 0 and 1, the cuts always cover the whole stitch; a stitch crossing no line
    // stays one piece.
    std::vector<double> cuts{0.0, 1.0};
    AddCrossings(a.X, b.X, columnStarts, cuts);
    AddCrossings(a.Y, b.Y, rowStarts, cuts);
    std::sort(cuts.begin(), cuts.end());
    // A crossing of a column line and a row line at the same point yields one cut, not two.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const auto at = [&](double t) {
      return TPoint{static_cast<std::int32_t>(std::lround(a.X + t * (b.X - a.X))),
                    static_cast<std::int32_t>(std::lround(a.Y + t * (b.Y - a.Y)))};
    };
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      TBackStitch piece = stitch;
      piece.FromPoint = at(cuts[k]);
      piece.ToPoint = at(cuts[k + 1]);
      // Pieces too short to survive rounding are dropped.
      if (piece.FromPoint == piece.ToPoint) continue;
      // The middle comes from the unrounded fractions, so rounding the ends to the grid cannot
      // move a piece into another part.
      const double middleX = a.X + (cuts[k] + cuts[k + 1]) / 2 * (b.X - a.X);
      const double middleY = a.Y + (cuts[k] + cuts[k + 1]) / 2 * (b.Y - a.Y);
      const std::size_t column = PartAlong(columnStarts, middleX);
      const std::size_t row = PartAlong(rowStarts, middleY);
      // Parts are stored row by row, matching the layout used by DealKnots and DealRhodes.
      parts[row * columnStarts.size() + column].push_back(piece);
    }
  }
  return parts;
}

std::vector<std::vector<TFrenchKnot>> DealKnots(const std::vector<TFrenchKnot>& knots,
                                                const std::vector<std::int32_t>& columnStarts,
                                                const std::vector<std::int32_t>& rowStarts) {
  std::vector<std::vector<TFrenchKnot>> parts(columnStarts.size() * rowStarts.size());
  for (const TFrenchKnot& knot : knots) {
    // A knot's centre is in half cells, as PartAlong expects, and a centre on a line goes to the
    // later part.
    const std::size_t column = PartAlong(columnStarts, knot.Center.X);
    const std::size_t row = PartAlong(rowStarts, knot.Center.Y);
    parts[row * columnStarts.size() + column].push_back(knot);
  }
  return parts;
}

std::vector<std::vector<TRhode>> DealRhodes(const std::vector<std::unique_ptr<TRhode>>& rhodes,
                                            const std::vector<std::int32_t>& columnStarts,
                                            const std::vector<std::int32_t>& rowStarts) {
  std::vector<std::vector<TRhode>> parts(columnStarts.size() * rowStarts.size());
  for (const auto& rhode : rhodes) {
    std::vector<std::vector<TBackStitch>> pieces = DealBackStitches(rhode->stitches, columnStarts, rowStarts);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      // A part with no piece of this rhode gets no copy of it.
      if (pieces[k].empty()) continue;
      // The clone keeps the rhode's other fields; only its stitches are swapped for this part's
      // pieces.
      TRhode part = *rhode->Clone();
      part.stitches = std::move(pieces[k]);
      parts[k].push_back(std::move(part));
    }
  }
  return parts;
}

}  // namespace moraveen
