#include "stitches/BuildEmbPattern.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

#include "common/Error.h"
#include "common/FileNames.h"
#include "stitches/CellStitcher.h"
#include "stitches/FrenchKnots.h"
#include "stitches/LineStitches.h"
#include "stitches/LockStitches.h"
#include "stitches/LongStitches.h"
#include "stitches/SettingsCheck.h"
#include "stitches/StitchGraph.h"
#include "stitches/StyleLengths.h"
#include "stitches/StyledRoute.h"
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

// Points a cell of a stitch style may take: each of its segments sewn `passes` times, and a jump
// with its landing stitch. A full leg covers two spokes of the cell.
std::int64_t StyledPointsPerCell(const SewingOptions& sewing) {
  const int spokes = std::popcount(CellSpokes(sewing.style, sewing.topLeg));
  const std::int64_t segments = UsesHalfLegs(sewing.style) ? spokes : spokes / 2;
  return segments * sewing.passes + 2;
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
        FStitcher(settings),
        FMetrics(FStitcher.Metrics()) {}

  void Build() {
    CheckExtent();
    CheckBackStitches();
    if (FSewing.allStitches) CheckChartStitches();
    FillPictureDict();
    if (FSewing.allStitches) FillQuarters();
    GroupBackStitches();
    ReserveStitches();
    StitchAllCrosses();
    // A stitch of the crosses runs within one cell: when no cell's diagonal is too long, only what
    // comes after the crosses can hold a stitch to split.
    const std::int64_t diagonal2 = Distance2({0, 0}, {FMetrics.cw, FMetrics.ch});
    const std::int32_t shortBefore =
        diagonal2 <= std::int64_t{kLongestStitch} * kLongestStitch ? FPattern.size() : 0;
    StitchAllBackStitches();
    // Nothing stitched leaves the needle where a machine starts: at the origin.
    FPattern.addStitchAbs(FPosition.X, FPosition.Y, END);
    if (FSewing.style != StitchStyle::AsSet) SplitLongStitches(FPattern, kMaxStitchPoints, shortBefore);
    if (FSewing.lockStitches) AddLockStitches(FPattern);
    if (FSewing.trimJumpsMm) AddTrims(FPattern, *FSewing.trimJumpsMm);
  }

 private:
  struct ColorCells {
    TAlphaColor color;
    std::vector<TPoint> cells;     // row by row, left to right
    std::vector<TPoint> quarters;  // on the quarter grid, row by row
  };
  // A colour's straight stitches and knots, sewn after every colour's crosses.
  struct ColorBackStitches {
    TAlphaColor color;
    std::vector<const TBackStitch*> stitches;       // in design order
    std::vector<const TBackStitch*> rhodeStitches;  // rhode by rhode, each in its order
    std::vector<TPoint> knots;                      // centres on the half-cell grid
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
    for (std::size_t i = 0; i < FDesign.BackStitches.size(); ++i)
      CheckLine("Back stitch " + std::to_string(i), FDesign.BackStitches[i]);
  }

  // Knots and rhodes lie on the same grid, and are refused the same way.
  void CheckChartStitches() const {
    for (std::size_t i = 0; i < FDesign.frenchKnots.size(); ++i) {
      const TPoint centre = FDesign.frenchKnots[i].Center;
      if (!Inside(centre)) {
        throw Error("French knot " + std::to_string(i) + " at " + PointText(centre) + " lies outside " +
                    DesignText());
      }
    }
    for (std::size_t i = 0; i < FDesign.Rhodes.size(); ++i) {
      const std::vector<TBackStitch>& stitches = FDesign.Rhodes[i]->stitches;
      for (std::size_t k = 0; k < stitches.size(); ++k)
        CheckLine("Rhode " + std::to_string(i) + " stitch " + std::to_string(k), stitches[k]);
    }
  }

  void CheckLine(const std::string& element, const TBackStitch& stitch) const {
    if (Inside(stitch.FromPoint) && Inside(stitch.ToPoint)) return;
    throw Error(element + " from " + PointText(stitch.FromPoint) + " to " + PointText(stitch.ToPoint) +
                " lies outside " + DesignText());
  }

  bool Inside(TPoint p) const {
    const std::int64_t right = 2 * static_cast<std::int64_t>(FDesign.Pixels.width());
    const std::int64_t bottom = 2 * static_cast<std::int64_t>(FDesign.Pixels.height());
    return p.X >= 0 && p.X <= right && p.Y >= 0 && p.Y <= bottom;
  }
  static std::string PointText(TPoint p) {
    return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")";
  }
  std::string DesignText() const {
    return "the design of " + std::to_string(FDesign.Pixels.width()) + " x " +
           std::to_string(FDesign.Pixels.height()) + " cells";
  }

  // One pass over the grid puts every cell under its colour; the start colour is the first colour
  // of the list that owns a cell of the top row.
  void FillPictureDict() {
    std::unordered_map<TAlphaColor, std::int32_t> entryOfColor;
    for (const TColorSymbols& entry : FColorList) {
      if (entryOfColor.try_emplace(entry.Color, static_cast<std::int32_t>(FCells.size())).second) {
        FCells.push_back({entry.Color, {}, {}});
      }
    }
    std::vector<std::int32_t>& entryOfNumber = FEntryOfNumber;
    entryOfNumber.assign(FDesign.Colors.size(), -1);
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

  // Quarter cells join their colour's crosses. A colour that only quarters use is not in the
  // colour list: it follows the listed colours, in the order of the design's colour numbers.
  void FillQuarters() {
    const CellGrid& grid = FDesign.QuarterStitchesPixels;
    for (std::int32_t y = 0; y < grid.height(); ++y) {
      for (std::int32_t x = 0; x < grid.width(); ++x) {
        const std::int16_t number = grid.at(x, y);
        if (number < 0 || static_cast<std::size_t>(number) >= FEntryOfNumber.size()) continue;
        std::int32_t& entry = FEntryOfNumber[static_cast<std::size_t>(number)];
        if (entry < 0) {
          entry = static_cast<std::int32_t>(FCells.size());
          FCells.push_back({FDesign.Colors[static_cast<std::size_t>(number)].matchColor, {}, {}});
        }
        FCells[static_cast<std::size_t>(entry)].quarters.push_back({x, y});
      }
    }
  }

  // Line colours in the order of their first back stitch, then of rhodes and knots.
  void GroupBackStitches() {
    std::unordered_map<TAlphaColor, std::size_t> groupOfColor;
    const auto group = [&](TAlphaColor color) -> ColorBackStitches& {
      const auto [found, added] = groupOfColor.try_emplace(color, FBackStitches.size());
      if (added) FBackStitches.push_back({color, {}, {}, {}});
      return FBackStitches[found->second];
    };
    for (const TBackStitch& stitch : FDesign.BackStitches) group(stitch.Color).stitches.push_back(&stitch);
    if (!FSewing.allStitches) return;
    for (const auto& rhode : FDesign.Rhodes)
      for (const TBackStitch& stitch : rhode->stitches) group(rhode->color).rhodeStitches.push_back(&stitch);
    for (const TFrenchKnot& knot : FDesign.frenchKnots) group(knot.Color).knots.push_back(knot.Center);
  }

  // Room for every entry up front (a jump at most before each cell and back stitch), so a large
  // design never copies its stitch list while growing.
  void ReserveStitches() {
    const std::int64_t perCell = FSewing.style != StitchStyle::AsSet ? StyledPointsPerCell(FSewing)
                                 : FSettings.StitchLikeCross()       ? 4
                                                               : 4 * ((std::max(FMetrics.N, 0) + 1) / 2);
    const std::int64_t perQuarter = 2 * static_cast<std::int64_t>(FSewing.passes) + 2;
    std::int64_t points = static_cast<std::int64_t>(FCells.size()) + 1;
    for (const ColorCells& colour : FCells) {
      points += static_cast<std::int64_t>(colour.cells.size()) * (perCell + 1) +
                static_cast<std::int64_t>(colour.quarters.size()) * perQuarter;
    }
    if (FSettings.WriteBackStitches()) {
      points += static_cast<std::int64_t>(FBackStitches.size()) +
                3 * static_cast<std::int64_t>(FDesign.BackStitches.size());
    } else if (FSewing.allStitches) {
      points += static_cast<std::int64_t>(FBackStitches.size());
    }
    for (const ColorBackStitches& colour : FBackStitches) {
      points += 3 * static_cast<std::int64_t>(colour.rhodeStitches.size()) +
                kKnotPoints * static_cast<std::int64_t>(colour.knots.size());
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
      const ColorCells& colour = FCells[entry];
      if (static_cast<std::int32_t>(entry) != FStartColor &&
          (!colour.cells.empty() || !colour.quarters.empty()))
        order.push_back(entry);
    }
    for (std::size_t k = 0; k < order.size(); ++k) StitchCrossColor(FCells[order[k]], k + 1 < order.size());
  }

  void StitchCrossColor(const ColorCells& colour, bool withColorChange) {
    FPattern.ThreadList.push_back(ThreadOfColor(colour.color));
    if (FSewing.style != StitchStyle::AsSet) {
      FPosition = SewStyledColour(FPattern, FMetrics, {colour.cells, colour.quarters}, FSewing, Needle());
      FPositionSet = true;
    } else {
      StitchAsSet(colour.cells);
      // The settings' shapes are for whole cells; quarters take the half-legs of a cross.
      if (!colour.quarters.empty()) {
        SewingOptions asCross = FSewing;
        asCross.style = StitchStyle::Cross;
        FPosition = SewStyledColour(FPattern, FMetrics, {{}, colour.quarters}, asCross, Needle());
        FPositionSet = true;
      }
    }
    if (withColorChange) FPattern.addStitchAbs(FPosition.X, FPosition.Y, COLOR_CHANGE);
  }

  void StitchAsSet(const std::vector<TPoint>& cells) {
    if (cells.empty()) return;
    if (FSewing.optimizeOrder) {
      if (!FTravel) FTravel.emplace(FPattern, FStitcher, FDesign.Pixels.width(), FDesign.Pixels.height());
      FPosition = FTravel->Sew(cells, Needle());
      FPositionSet = true;
      return;
    }
    for (const TPoint& cell : cells) {
      if (FPositionSet) FStitcher.addJump(FPattern, FPosition, {FMetrics.cw * cell.X, FMetrics.ch * cell.Y});
      FPosition = FStitcher.DrawCrossStitch(FPattern, cell.X, cell.Y);
      FPositionSet = true;
    }
  }

  // Each line colour starts with a colour change, unless nothing was stitched before it; a colour
  // with nothing to sew (back stitches that are left out) gets no block.
  void StitchAllBackStitches() {
    const bool backStitches = FSettings.WriteBackStitches();
    for (const ColorBackStitches& colour : FBackStitches) {
      if (!(backStitches && !colour.stitches.empty()) && colour.rhodeStitches.empty() && colour.knots.empty())
        continue;
      if (FPositionSet) FPattern.addStitchAbs(FPosition.X, FPosition.Y, COLOR_CHANGE);
      FPattern.ThreadList.push_back(ThreadOfColor(colour.color));
      if (backStitches) StitchLines(colour.stitches);
      StitchLines(colour.rhodeStitches);
      if (!colour.knots.empty()) {
        std::vector<TPoint> knots;
        for (const TPoint& centre : colour.knots) knots.push_back(GridPoint(centre));
        FPosition = SewFrenchKnots(FPattern, std::move(knots), Needle());
        FPositionSet = true;
      }
    }
  }

  void StitchLines(const std::vector<const TBackStitch*>& stitches) {
    if (stitches.empty()) return;
    if (FSewing.style != StitchStyle::AsSet) {
      std::vector<LineStitch> lines;
      lines.reserve(stitches.size());
      for (const TBackStitch* stitch : stitches)
        lines.push_back({GridPoint(stitch->FromPoint), GridPoint(stitch->ToPoint)});
      FPosition = SewLineStitches(FPattern, lines, Needle());
      FPositionSet = true;
      return;
    }
    for (const TBackStitch* stitch : stitches) {
      const TPoint from = GridPoint(stitch->FromPoint);
      const TPoint to = GridPoint(stitch->ToPoint);
      if (FPositionSet) {
        FStitcher.addJump(FPattern, FPosition, from);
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

  std::optional<TPoint> Needle() const { return FPositionSet ? std::optional(FPosition) : std::nullopt; }

  TPoint GridPoint(TPoint halfCells) const { return LinePoint(FMetrics, FSewing.style, halfCells); }

  EmbPattern& FPattern;
  const xkvFile& FDesign;
  const std::vector<TColorSymbols>& FColorList;
  const TTargetSettings& FSettings;
  const SewingOptions& FSewing;
  CellStitcher FStitcher;  // the settings' cells
  const CellMetrics& FMetrics;  // the stitcher's
  std::optional<TravelOrder> FTravel;  // made at the first colour that needs it

  std::vector<ColorCells> FCells;  // the cell map, one entry per colour of the list, in list order
  std::optional<std::int32_t> FStartColor;
  std::vector<std::int32_t> FEntryOfNumber;  // colour number -> entry of FCells, or -1
  std::vector<ColorBackStitches> FBackStitches;
  TPoint FPosition;
  bool FPositionSet = false;
};

}  // namespace

void BuildEmbPattern(EmbPattern& pattern, const std::string& fileName, const xkvFile& design,
                     const std::vector<TColorSymbols>& colorList, const TTargetSettings& settings,
                     const SewingOptions& sewing) {
  CheckConversionSettings(settings);
  CheckStyleLengths(sewing, settings);
  PatternBuilder(pattern, design, colorList, settings, sewing).Build();
  pattern.name = PatternName(design.Title, fileName);
  pattern.filename = fileName;
  pattern.comments = design.Description;
}

}  // namespace moraveen
