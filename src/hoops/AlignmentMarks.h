#pragma once

// Alignment marks: small crosses sewn before a part of a split design, outside its cells, on the
// lines it shares with its neighbours, so that the fabric can be lined up for the next hooping.

#include <cstdint>
#include <memory>
#include <vector>

#include "design/UTypes.h"
#include "stitches/Interfaces.h"

namespace moraveen {

// The centres of the marks of the part at `column`, `row` of a columns x rows split whose cells
// reach `cellsWidth` x `cellsHeight` (tenths of a millimetre, from the part's top-left corner): on
// each line to a neighbour, one mark beyond each end of the line. Neighbours share them: the right
// edge of a part is the left edge of the next.
std::vector<TPoint> MarkCentres(std::int32_t column, std::int32_t row, std::int32_t columns,
                                std::int32_t rows, std::int32_t cellsWidth, std::int32_t cellsHeight);

// `part` with the marks sewn first, in a colour block of their own; the part's own stitches follow
// unchanged after a colour change. `part` without marks is returned as it is.
std::unique_ptr<EmbPattern> WithAlignmentMarks(std::unique_ptr<EmbPattern> part,
                                               const std::vector<TPoint>& centres);

}  // namespace moraveen
