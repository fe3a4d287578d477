#include "hoops/AlignmentMarks.h"

#include "hoops/SplitPlan.h"

namespace moraveen {

namespace {

// A bright colour that cross-stitch charts rarely use, so the marks stand out to be picked out.
std::shared_ptr<EmbThread> MarkThread() {
  return std::make_shared<EmbThread>(EmbThread::FromRgb(255, 0, 255, "Alignment marks", ""));
}

}  // namespace

std::vector<TPoint> MarkCentres(std::int32_t column, std::int32_t row, std::int32_t columns,
                                std::int32_t rows, std::int32_t cellsWidth, std::int32_t cellsHeight) {
  std::vector<TPoint> centres;
  const auto onColumnLine = [&](std::int32_t x) {
    centres.push_back({x, -kMarkGap});
    centres.push_back({x, cellsHeight + kMarkGap});
  };
  const auto onRowLine = [&](std::int32_t y) {
    centres.push_back({-kMarkGap, y});
    centres.push_back({cellsWidth + kMarkGap, y});
  };
  if (row > 0) onRowLine(0);
  if (column > 0) onColumnLine(0);
  if (column + 1 < columns) onColumnLine(cellsWidth);
  if (row + 1 < rows) onRowLine(cellsHeight);
  return centres;
}

std::unique_ptr<EmbPattern> WithAlignmentMarks(std::unique_ptr<EmbPattern> part,
                                               const std::vector<TPoint>& centres) {
  if (centres.empty()) return part;
  auto out = std::make_unique<EmbPattern>();
  out->ThreadList.push_back(MarkThread());
  out->ThreadList.insert(out->ThreadList.end(), part->ThreadList.begin(), part->ThreadList.end());
  for (std::size_t k = 0; k < centres.size(); ++k) {
    const TPoint c = centres[k];
    // A plus sign: across, back to the middle, then up and down; its middle is the mark.
    if (k > 0) out->addStitchAbs(c.X - kMarkArm, c.Y, JUMP);
    out->addStitchAbs(c.X - kMarkArm, c.Y, STITCH);
    out->addStitchAbs(c.X + kMarkArm, c.Y, STITCH);
    out->addStitchAbs(c.X, c.Y, STITCH);
    out->addStitchAbs(c.X, c.Y - kMarkArm, STITCH);
    out->addStitchAbs(c.X, c.Y + kMarkArm, STITCH);
  }
  const TPoint last{centres.back().X, centres.back().Y + kMarkArm};
  out->addStitchAbs(last.X, last.Y, COLOR_CHANGE);
  const auto commands = part->stitches.commandData();
  // The part's first stitch is reached by a jump, unless the part starts with one already.
  if (part->size() > 0 && (commands[0] & 0xFF) != JUMP) out->addStitchAbs(part->getX(0), part->getY(0), JUMP);
  for (std::int32_t i = 0; i < part->size(); ++i)
    out->addStitchAbs(part->getX(i), part->getY(i), commands[i]);
  out->Jumps = part->Jumps + static_cast<std::int32_t>(centres.size());
  out->name = part->name;
  out->filename = part->filename;
  out->comments = part->comments;
  return out;
}

}  // namespace moraveen
