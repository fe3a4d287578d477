/*
 * Estimates the stitched extent of blocks of cells and picks a grid of parts that each fit a hoop.
 * PlanSplit tries each column count, finds the fewest rows for it using PartFit, scores the
 * result, and keeps the best. It then uses EvenStarts to cut the cells into rectangles in reading
 * order. Extents are in tenths of a millimetre and are divided by 10 before any comparison with
 * the hoop, which is in millimetres.
 */
#include "hoops/SplitPlan.h"

#include <algorithm>

#include "common/Error.h"
#include "common/WaysOut.h"

namespace moraveen {

namespace {

// Passes go in pairs, so a rectangle fill sews an even number of them.
std::int32_t FillPasses(const CellMetrics& m) { return m.N <= 0 ? 0 : m.N + (m.N % 2); }

// A cross-like stitch spans one cell width. A fill spans the gaps between its passes, so N=3
// rounds up to 4 passes and gives 3*ct. When N is zero or less, the width is 0.
double CellStitchWidth(const TTargetSettings& settings) {
  const CellMetrics m = CellMetrics::From(settings);
  if (settings.StitchLikeCross()) return m.cw;
  return std::max(0, FillPasses(m) - 1) * static_cast<double>(m.ct);
}

enum class PartFits { No, Turned, AsItIs };

struct PartFit {
  const TTargetSettings& settings;
  const Hoop& hoop;
  bool marks;

  // Marks sit beyond the cells, above and below a line between columns, left and right of one
  // between rows.
  PartFits operator()(std::int32_t columns, std::int32_t rows, bool severalColumns, bool severalRows) const {
    // Marks on a line between rows sit left and right of the part, which widens it. Marks between
    // columns sit above and below, which makes it taller. Each adds 2*45 = 90 tenths, that is 9
    // mm.
    const double extraWidth = marks && severalRows ? 2.0 * kMarkReach : 0;
    const double extraHeight = marks && severalColumns ? 2.0 * kMarkReach : 0;
    const double width = (StitchedWidth(columns, settings) + extraWidth) / 10;
    const double height = (StitchedHeight(rows, settings) + extraHeight) / 10;
    if (FitsAsItIs(width, height, hoop)) return PartFits::AsItIs;
    return FitsTurned(width, height, hoop) ? PartFits::Turned : PartFits::No;
  }
};

// Rounds the quotient up for positive values, so CeilDiv(10, 3) is 4.
std::int32_t CeilDiv(std::int32_t a, std::int32_t b) { return (a + b - 1) / b; }

}  // namespace

double StitchedWidth(std::int32_t columns, const TTargetSettings& settings) {
  const CellMetrics m = CellMetrics::From(settings);
  // There are columns-1 cell steps between the first and last crosses, plus the width of one
  // cell's own stitch. When back stitches are written and reach further, they set the width
  // instead.
  const double crosses = static_cast<double>(columns - 1) * m.cw + CellStitchWidth(settings);
  const double back = settings.WriteBackStitches() ? 2.0 * columns * m.hw : 0;
  return std::max(crosses, back);
}

double StitchedHeight(std::int32_t rows, const TTargetSettings& settings) {
  const CellMetrics m = CellMetrics::From(settings);
  const double crosses = static_cast<double>(rows) * m.ch;
  const double back = settings.WriteBackStitches() ? 2.0 * rows * m.hh : 0;
  return std::max(crosses, back);
}

bool MayFitWhole(const CellRect& cells, const TTargetSettings& settings, const Hoop& hoop) {
  const CellMetrics m = CellMetrics::From(settings);
  // This is a lower bound. It counts only the steps between the first and last crosses, without a
  // cell's own stitch width, so a single-cell rectangle gives 0 by 0 and always may fit.
  const double across = static_cast<double>(cells.width() - 1) * m.cw / 10;
  const double down = static_cast<double>(cells.height() - 1) * m.ch / 10;
  return Fits(across, down, hoop);
}

std::vector<std::int32_t> EvenStarts(std::int32_t cells, std::int32_t count) {
  std::vector<std::int32_t> starts;
  std::int32_t start = 0;
  for (std::int32_t k = 0; k < count; ++k) {
    starts.push_back(start);
    // The first cells % count runs take one cell more. EvenStarts(10, 3) gives 0, 4, 7, and a
    // count of 0 gives no starts.
    start += cells / count + (k < cells % count ? 1 : 0);
  }
  return starts;
}

SplitPlan PlanSplit(std::int32_t width, std::int32_t height, const TTargetSettings& settings,
                    const Hoop& hoop, bool marks) {
  const PartFit fits{settings, hoop, marks};
  if (width <= 0 || height <= 0) throw Error("The design has no cells to split");
  // A lone cell is tested with marks on the sides that will face neighbours, which exist only when
  // the design is wider or taller than one cell.
  if (fits(1, 1, width > 1, height > 1) == PartFits::No) {
    throw Error(std::string("Not even one cell") + (marks ? " with its alignment marks" : "") + " fits the " +
                HoopText(hoop) + " hoop" +
                (marks ? WaysOutText({WayOut::LargerHoop, WayOut::SmallerCrosses, WayOut::NoMarks})
                       : WaysOutText({WayOut::LargerHoop, WayOut::SmallerCrosses})));
  }
  // Fewest parts; of as many, parts that fit the hoop as they are, then fewer columns.
  std::int32_t bestColumns = 0;
  std::int32_t bestRows = 0;
  std::int64_t bestScore = 0;
  for (std::int32_t columns = 1; columns <= width; ++columns) {
    const std::int32_t across = CeilDiv(width, columns);
    // The largest part of a column count holds `across` cells; find the fewest rows that fit.
    std::int32_t rows = 1;
    PartFits fit = PartFits::No;
    // The widest part holds `across` cells and the tallest CeilDiv(height, rows). Rows grow until
    // that part fits either way round, or until they run out of cells.
    while (rows <= height &&
           (fit = fits(across, CeilDiv(height, rows), columns > 1, rows > 1)) == PartFits::No) {
      ++rows;
    }
    if (rows > height) continue;
    // Doubling the part count and subtracting 1 for an as-is fit means fewer parts always win, and
    // an as-is fit settles a tie. For example, 1x2 as it is scores 3 and beats 2x1 turned, which
    // scores 4. The strict < keeps the earlier plan, which has fewer columns.
    const std::int64_t score = 2 * static_cast<std::int64_t>(columns) * rows - (fit == PartFits::AsItIs);
    if (bestColumns == 0 || score < bestScore) {
      bestColumns = columns;
      bestRows = rows;
      bestScore = score;
    }
    if (rows == 1) break;  // more columns can only mean more parts
  }
  if (bestColumns == 0) {
    throw Error("The design cannot be split to fit the " + HoopText(hoop) + " hoop" +
                WaysOutText({WayOut::LargerHoop, WayOut::SmallerCrosses}));
  }
  // The product is taken in 64 bits so it cannot overflow before it is compared with the limit.
  if (const std::int64_t parts = std::int64_t{bestColumns} * bestRows; parts > kMaxSplitParts) {
    throw Error("Splitting the design for the " + HoopText(hoop) + " hoop takes " + std::to_string(parts) +
                " parts (" + std::to_string(bestColumns) + " x " + std::to_string(bestRows) +
                "), more than " + std::to_string(kMaxSplitParts) +
                ": choose a larger hoop or smaller crosses");
  }
  SplitPlan plan{EvenStarts(width, bestColumns), EvenStarts(height, bestRows), {}};
  for (std::int32_t r = 0; r < bestRows; ++r) {
    const std::int32_t y0 = plan.rowStarts[r];
    // The last row ends at the design's height and the last column at its width, so every cell
    // belongs to exactly one part.
    const std::int32_t y1 = r + 1 < bestRows ? plan.rowStarts[r + 1] : height;
    for (std::int32_t c = 0; c < bestColumns; ++c) {
      const std::int32_t x0 = plan.columnStarts[c];
      const std::int32_t x1 = c + 1 < bestColumns ? plan.columnStarts[c + 1] : width;
      plan.parts.push_back({x0, y0, x1, y1});
    }
  }
  return plan;
}

}  // namespace moraveen
