#include "stitches/BuildEmbPattern.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

#include "common/Error.h"
#include "common/FileNames.h"
#include "stitches/LockStitches.h"
#include "stitches/SettingsCheck.h"
#include "stitches/TravelOrder.h"
#include "stitches/TrimJumps.h"

namespace moraveen {

namespace {

constexpr std::int64_t kMaxCoordinate = std::numeric_limits<std::int32_t>::max();
// Far beyond what any hoop holds (a 250 x 450 mm hoop filled with 1 mm cells needs about 2.3
// million), yet it keeps a few bytes of hostile design from asking for gigabytes of stitches.
constexpr std::int64_t kMaxStitchPoints = 20'000'000;

// The design's title, else the target's file name without folder and extension.
std::string PatternName(const std::string& title, const std::string& fileName) {
  return title.empty() ? BaseNameOf(fileName) : title;
}

std::shared_ptr<EmbThread> ThreadOfColor(TAlphaColor color) {
  return std::make_shared<EmbThread>(EmbThread::FromRgb(static_cast<std::int32_t>((color >> 16) & 0xFF),
                                                        static_cast<std::int32_t>((color >> 8) & 0xFF),
                                                        static_cast<std::int32_t>(color & 0xFF), "", ""));
}

// The working state of one build; the design, the colour list and the settings are only read.
class PatternBuilder {
 public:
  PatternBuilder(EmbPattern& pattern, const xkvFile& design, const std::vector<TColorSymbols>& colorList,
                 const TTargetSettings& settings, const SewingOptions& sewing)
      : FPattern(pattern),
        FDesign(design),
        FColorList(colorList),
        FSettings(settings),
        FSewing(sewing),
        FMetrics(CellMetrics::From(settings)) {}

  void Build() {
    CheckExtent();
    CheckBackStitches();
    FillPictureDict();
    GroupBackStitches();
    ReserveStitches();
    StitchAllCrosses();
    StitchAllBackStitches();
    // Nothing stitched leaves the needle where a machine starts: at the origin.
    FPattern.addStitchAbs(FPosition.X, FPosition.Y, END);
    if (FSewing.lockStitches) AddLockStitches(FPattern);
    if (FSewing.trimJumpsMm) AddTrims(FPattern, *FSewing.trimJumpsMm);
  }

 private:
  struct ColorCells {
    TAlphaColor color;
    std::vector<TPoint> cells;  // row by row, left to right
  };
  struct ColorBackStitches {
    TAlphaColor color;
    std::vector<const TBackStitch*> stitches;  // in design order
  };

  // Every cross must land on a coordinate the pattern can hold, passes reaching past the last cell included.
  void CheckExtent() const {
    const std::int64_t across =
        static_cast<std::int64_t>(FMetrics.cw) * (static_cast<std::int64_t>(FDesign.Pixels.width()) + 1) +
        static_cast<std::int64_t>(FMetrics.ct) * (std::max(FMetrics.N, 0) + 1);
    const std::int64_t down =
        static_cast<std::int64_t>(FMetrics.ch) * (static_cast<std::int64_t>(FDesign.Pixels.height()) + 1);
    if (across > kMaxCoordinate || down > kMaxCoordinate) {
      throw Error("The design of " + std::to_string(FDesign.Pixels.width()) + " x " +
                  std::to_string(FDesign.Pixels.height()) +
                  " cells is too large to convert at this cross size");
    }
  }

  // Back stitches lie on the design's half-cell grid. One far outside it would cost the PES and
  // PEC output a piece of move per 2047 units of its distance: a few bytes of design could ask
  // for gigabytes.
  void CheckBackStitches() const {
    if (!FSettings.WriteBackStitches()) return;
    const std::int64_t right = 2 * static_cast<std::int64_t>(FDesign.Pixels.width());
    const std::int64_t bottom = 2 * static_cast<std::int64_t>(FDesign.Pixels.height());
    const auto inside = [&](TPoint p) { return p.X >= 0 && p.X <= right && p.Y >= 0 && p.Y <= bottom; };
    const auto text = [](TPoint p) { return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")"; };
    for (std::size_t i = 0; i < FDesign.BackStitches.size(); ++i) {
      const TBackStitch& stitch = FDesign.BackStitches[i];
      if (inside(stitch.FromPoint) && inside(stitch.ToPoint)) continue;
      throw Error("Back stitch " + std::to_string(i) + " from " + text(stitch.FromPoint) + " to " +
                  text(stitch.ToPoint) + " lies outside the design of " +
                  std::to_string(FDesign.Pixels.width()) + " x " + std::to_string(FDesign.Pixels.height()) +
                  " cells");
    }
  }

  // One pass over the grid puts every cell under its colour; the start colour is the first colour
  // of the list that owns a cell of the top row.
  void FillPictureDict() {
    std::unordered_map<TAlphaColor, std::int32_t> entryOfColor;
    for (const TColorSymbols& entry : FColorList) {
      if (entryOfColor.try_emplace(entry.Color, static_cast<std::int32_t>(FCells.size())).second) {
        FCells.push_back({entry.Color, {}});
      }
    }
    std::vector<std::int32_t> entryOfNumber(FDesign.Colors.size(), -1);
    for (std::size_t number = 0; number < FDesign.Colors.size(); ++number) {
      const auto found = entryOfColor.find(FDesign.Colors[number].matchColor);
      if (found != entryOfColor.end()) entryOfNumber[number] = found->second;
    }
    const CellGrid& grid = FDesign.Pixels;
    const std::int16_t* cell = grid.cells().data();
    for (std::int32_t y = 0; y < grid.height(); ++y) {
      for (std::int32_t x = 0; x < grid.width(); ++x, ++cell) {
        // Empty cells (-1) and numbers that name no colour are skipped.
        if (*cell < 0 || static_cast<std::size_t>(*cell) >= entryOfNumber.size()) continue;
        const std::int32_t entry = entryOfNumber[static_cast<std::size_t>(*cell)];
        if (entry < 0) continue;
        FCells[static_cast<std::size_t>(entry)].cells.push_back({x, y});
        if (y == 0 && (!FStartColor || entry < *FStartColor)) FStartColor = entry;
      }
    }
  }

  // Back-stitch colours in the order of their first back stitch.
  void GroupBackStitches() {
    std::unordered_map<TAlphaColor, std::size_t> groupOfColor;
    for (const TBackStitch& stitch : FDesign.BackStitches) {
      const auto [found, added] = groupOfColor.try_emplace(stitch.Color, FBackStitches.size());
      if (added) FBackStitches.push_back({stitch.Color, {}});
      FBackStitches[found->second].stitches.push_back(&stitch);
    }
  }

  // Room for every entry up front (a jump at most before each cell and back stitch), so a large
  // design never copies its stitch list while growing.
  void ReserveStitches() {
    const std::int64_t perCell = FSettings.StitchLikeCross() ? 4 : 4 * ((std::max(FMetrics.N, 0) + 1) / 2);
    std::int64_t points = static_cast<std::int64_t>(FCells.size()) + 1;
    for (const ColorCells& colour : FCells)
      points += static_cast<std::int64_t>(colour.cells.size()) * (perCell + 1);
    if (FSettings.WriteBackStitches()) {
      points += static_cast<std::int64_t>(FBackStitches.size()) +
                3 * static_cast<std::int64_t>(FDesign.BackStitches.size());
    }
    if (points > kMaxStitchPoints) {
      throw Error("The design is too large to convert: it needs " + std::to_string(points) +
                  " stitch points, at most " + std::to_string(kMaxStitchPoints) + " are supported");
    }
    FPattern.stitches.reserve(static_cast<std::int32_t>(points));
  }

  // A colour without crosses gets no block: an empty block would still cost a thread and a colour
  // change, and would shift the threads of the blocks after it.
  void StitchAllCrosses() {
    std::vector<std::size_t> order;
    if (FStartColor) order.push_back(static_cast<std::size_t>(*FStartColor));
    for (std::size_t entry = 0; entry < FCells.size(); ++entry) {
      if (static_cast<std::int32_t>(entry) != FStartColor && !FCells[entry].cells.empty())
        order.push_back(entry);
    }
    for (std::size_t k = 0; k < order.size(); ++k) StitchCrossColor(FCells[order[k]], k + 1 < order.size());
  }

  void StitchCrossColor(const ColorCells& colour, bool withColorChange) {
    FPattern.ThreadList.push_back(ThreadOfColor(colour.color));
    if (FSewing.optimizeOrder) {
      if (!FTravel) FTravel.emplace(FPattern, FDesign.Pixels.width(), FDesign.Pixels.height());
      FPosition = FTravel->Sew(colour.cells, FPositionSet ? std::optional(FPosition) : std::nullopt);
      FPositionSet = true;
    } else {
      for (const TPoint& cell : colour.cells) {
        if (FPositionSet) FPattern.addJump(FPosition, {FMetrics.cw * cell.X, FMetrics.ch * cell.Y});
        FPosition = FPattern.DrawCrossStitch(cell.X, cell.Y);
        FPositionSet = true;
      }
    }
    if (withColorChange) FPattern.addStitchAbs(FPosition.X, FPosition.Y, COLOR_CHANGE);
  }

  // Each back-stitch colour starts with a colour change, unless nothing was stitched before it.
  void StitchAllBackStitches() {
    if (!FSettings.WriteBackStitches()) return;
    for (const ColorBackStitches& colour : FBackStitches) {
      if (FPositionSet) FPattern.addStitchAbs(FPosition.X, FPosition.Y, COLOR_CHANGE);
      StitchBackStitchColor(colour);
    }
  }

  void StitchBackStitchColor(const ColorBackStitches& colour) {
    FPattern.ThreadList.push_back(ThreadOfColor(colour.color));
    for (const TBackStitch* stitch : colour.stitches) {
      const TPoint from{Scaled(FMetrics.hw, stitch->FromPoint.X), Scaled(FMetrics.hh, stitch->FromPoint.Y)};
      const TPoint to{Scaled(FMetrics.hw, stitch->ToPoint.X), Scaled(FMetrics.hh, stitch->ToPoint.Y)};
      if (FPositionSet) {
        FPattern.addJump(FPosition, from);
      } else if (FSewing.optimizeOrder && from != TPoint{}) {
        // As for crosses: the way from the machine's origin is a jump.
        FPattern.addStitchAbs(from.X, from.Y, JUMP);
      }
      FPattern.addStitchAbs(from.X, from.Y, STITCH);
      FPattern.addStitchAbs(to.X, to.Y, STITCH);
      FPosition = to;
      FPositionSet = true;
    }
  }

  // CheckBackStitches keeps the points on the grid, within the extent CheckExtent allows.
  static std::int32_t Scaled(std::int32_t units, std::int32_t halfCells) { return units * halfCells; }

  EmbPattern& FPattern;
  const xkvFile& FDesign;
  const std::vector<TColorSymbols>& FColorList;
  const TTargetSettings& FSettings;
  const SewingOptions& FSewing;
  const CellMetrics FMetrics;
  std::optional<TravelOrder> FTravel;  // made at the first colour that needs it

  std::vector<ColorCells> FCells;  // the cell map, one entry per colour of the list, in list order
  std::optional<std::int32_t> FStartColor;
  std::vector<ColorBackStitches> FBackStitches;
  TPoint FPosition;
  bool FPositionSet = false;
};

}  // namespace

void BuildEmbPattern(EmbPattern& pattern, const std::string& fileName, const xkvFile& design,
                     const std::vector<TColorSymbols>& colorList, const TTargetSettings& settings,
                     const SewingOptions& sewing) {
  CheckConversionSettings(settings);
  PatternBuilder(pattern, design, colorList, settings, sewing).Build();
  pattern.name = PatternName(design.Title, fileName);
  pattern.filename = fileName;
  pattern.comments = design.Description;
}

}  // namespace moraveen
