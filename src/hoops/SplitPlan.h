#pragma once

// Dividing a design's cells into columns x rows of parts that each fit a hoop.

#include <cstdint>
#include <vector>

#include "hoops/DesignCrop.h"
#include "hoops/Hoop.h"
#include "stitches/Interfaces.h"

namespace moraveen {

// How far alignment marks reach beyond a part's cells, in tenths of a millimetre: the gap to the
// cells plus the arm of the mark's cross.
inline constexpr std::int32_t kMarkGap = 30;
inline constexpr std::int32_t kMarkArm = 15;
inline constexpr std::int32_t kMarkReach = kMarkGap + kMarkArm;

// The most parts a split writes, each a hooping of its own; a part's number is in its file name.
inline constexpr std::int64_t kMaxSplitParts = 999;

struct SplitPlan {
  std::vector<std::int32_t> columnStarts;  // first cell of each column of parts, from 0
  std::vector<std::int32_t> rowStarts;
  std::vector<CellRect> parts;  // reading order: left to right, then top to bottom
};

// The stitched extent, in tenths of a millimetre, of `columns` x `rows` cells all stitched with
// these settings (the back stitches, when written, may reach a little further than the crosses).
double StitchedWidth(std::int32_t columns, const TTargetSettings& settings);
double StitchedHeight(std::int32_t rows, const TTargetSettings& settings);

// The fewest parts, columns x rows, whose cells (plus room for the marks on the sides that face
// other parts, when `marks`) fit the hoop either way round, the cells spread as evenly as
// possible: the first parts of a row or column take one cell more. Of plans with as few parts, the
// one with fewer columns. Throws Error when not even one cell fits, or when the plan takes more
// than kMaxSplitParts parts.
SplitPlan PlanSplit(std::int32_t width, std::int32_t height, const TTargetSettings& settings,
                    const Hoop& hoop, bool marks);

// False when the stitches of `cells` (the stitched cells of a design) surely do not fit the hoop
// either way round: even the distance between the crosses of their first and last column, and of
// their first and last row, does not. True when they may fit, which only the stitches tell.
bool MayFitWhole(const CellRect& cells, const TTargetSettings& settings, const Hoop& hoop);

// The starts of `count` runs that share `cells` as evenly as possible, the longer runs first.
std::vector<std::int32_t> EvenStarts(std::int32_t cells, std::int32_t count);

}  // namespace moraveen
