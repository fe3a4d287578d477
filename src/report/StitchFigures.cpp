/*
 * Measures a sewn embroidery pattern against the chart it was made from. The Measurer constructor
 * turns the style's leg templates into a lookup from segment shape to leg slot, sizes per-cell
 * pass and last-leg counters, and indexes the points of back stitches, rhode stitches and French
 * knots. Walk then visits each stitch in sewing order and sorts it into legs, back, knot, lock,
 * edge or travel for its colour block, bumping the counter of any leg it sews. Tally folds those
 * counters into per-colour pass ranges and top-leg shares and hands each colour to one block.
 * TallyChart pairs the chart's stitch counts with blocks in the same way.
 */
#include "report/StitchFigures.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "design/xkvFile.h"
#include "settings/uTargetCore.h"
#include "stitches/FrenchKnots.h"
#include "stitches/Interfaces.h"
#include "stitches/LineStitches.h"
#include "stitches/LongStitches.h"

namespace moraveen {
namespace {

// Lengths are divided by this to give millimetres, and a length below it counts as under a
// millimetre.
constexpr double kUnitsPerMm = 10;
// Counting passes per leg takes a byte per leg; a rectangle fill of a huge design is left uncounted.
constexpr std::int64_t kMaxCountedLegs = 64'000'000;

// Only Top and Bottom legs take part in the top-leg share; Other legs only have their passes
// counted.
enum class Role : std::uint8_t { Bottom, Top, Other };

struct LegTemplate {
  TPoint a;
  TPoint b;
  Role role;
};

// Puts x in the high 32 bits and y in the low 32 bits, so two points get the same key only when
// both coordinates agree in their low 32 bits.
std::uint64_t Packed(std::int64_t x, std::int64_t y) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

// A segment without its direction.
struct SegmentKey {
  std::uint64_t from;
  std::uint64_t to;
  friend bool operator==(const SegmentKey&, const SegmentKey&) = default;
};
// Combines both packed ends into one hash; KeyOf has already ordered them.
struct SegmentHash {
  std::size_t operator()(const SegmentKey& key) const {
    return std::hash<std::uint64_t>()(key.from * 31 + key.to);
  }
};
// Puts the smaller packed end first, so (0,0)-(cw,ch) and (cw,ch)-(0,0) give the same key.
SegmentKey KeyOf(TPoint a, TPoint b) {
  const std::uint64_t p = Packed(a.X, a.Y);
  const std::uint64_t q = Packed(b.X, b.Y);
  return p < q ? SegmentKey{p, q} : SegmentKey{q, p};
}

// The legs a full cell of the style sews, relative to the cell's top-left corner.
std::vector<LegTemplate> CellLegs(const SewingOptions& sewing, const TTargetSettings& settings,
                                  const CellMetrics& m) {
  // Corner points and edge midpoints of one cell, plus the point c at (hw, hh), all relative to
  // the cell's own origin.
  const TPoint tl{0, 0}, tr{m.cw, 0}, br{m.cw, m.ch}, bl{0, m.ch}, c{m.hw, m.hh};
  const TPoint top{m.hw, 0}, right{m.cw, m.hh}, bottom{m.hw, m.ch}, left{0, m.hh};
  // Whichever diagonal topLeg names becomes Top: with TopLeg::Slash the bl–tr legs are Top and the
  // tl–br legs Bottom, and the other way round otherwise.
  const bool slashOnTop = sewing.topLeg == TopLeg::Slash;
  const Role slash = slashOnTop ? Role::Top : Role::Bottom;
  const Role backslash = slashOnTop ? Role::Bottom : Role::Top;
  switch (sewing.style) {
    case StitchStyle::AsSet: {
      if (settings.StitchLikeCross()) return {{tl, br, backslash}, {bl, tr, slash}};
      std::vector<LegTemplate> strokes;
      // Rounds N up to an even count so the last pass ends where the first began: N=3 gives
      // (3+1)/2*2 = 4 strokes, N=0 or a negative N gives none.
      const std::int32_t count = (std::max(m.N, 0) + 1) / 2 * 2;  // passes go down and up in pairs
      for (std::int32_t k = 0; k < count; ++k)
        strokes.push_back({{m.ct * k, 0}, {m.ct * k, m.ch}, Role::Other});
      return strokes;
    }
    case StitchStyle::Cross:
      // Each half diagonal from the centre is its own slot, so its passes are counted apart from
      // the other half.
      return {{c, tl, backslash}, {c, br, backslash}, {c, bl, slash}, {c, tr, slash}};
    case StitchStyle::CrossHand:
      return {{tl, br, backslash}, {bl, tr, slash}};
    case StitchStyle::Half:
      // A single Bottom leg, so hasTop_ stays false and no top-leg share is measured for this
      // style.
      return {slashOnTop ? LegTemplate{tl, br, Role::Bottom} : LegTemplate{bl, tr, Role::Bottom}};
    case StitchStyle::Upright:
      // The vertical half-legs are Bottom and the horizontal ones Top, so the share shows whether
      // the horizontal bar was finished last.
      return {{c, top, Role::Bottom}, {c, bottom, Role::Bottom}, {c, left, Role::Top}, {c, right, Role::Top}};
    case StitchStyle::Double:
      return {{c, tl, backslash},     {c, br, backslash},     {c, bl, slash},
              {c, tr, slash},         {c, top, Role::Other},  {c, bottom, Role::Other},
              {c, left, Role::Other}, {c, right, Role::Other}};
  }
  // An unlisted style gives no legs, so CountLeg never matches and every stitch falls through to
  // the other kinds.
  return {};
}

struct ColourTally {
  std::optional<std::int32_t> passesMin;
  std::optional<std::int32_t> passesMax;
  std::int64_t topFinished = 0;
  std::int64_t crosses = 0;  // cells with a top and a bottom leg
  // The first value sets both ends of the range; after that each call can only widen it.
  void Passes(std::int32_t passes) {
    passesMin = std::min(passesMin.value_or(passes), passes);
    passesMax = std::max(passesMax.value_or(passes), passes);
  }
};

// Holds the state that Walk fills and Tally reads; one Measurer serves a single Measure call.
class Measurer {
 public:
  Measurer(const EmbPattern& pattern, const xkvFile& design, const TTargetSettings& settings,
           const SewingOptions& sewing)
      : pattern_(pattern),
        design_(design),
        sewing_(sewing),
        backStitches_(settings.WriteBackStitches()),
        m_(CellMetrics::From(settings)),
        legs_(CellLegs(sewing, settings, m_)),
        width_(design.Pixels.width()),
        height_(design.Pixels.height()) {
    // emplace keeps the first slot when two templates share a shape, so a repeated shape is
    // counted under its first slot only.
    for (std::size_t slot = 0; slot < legs_.size(); ++slot) {
      legOfShape_.emplace(KeyOf(legs_[slot].a, legs_[slot].b), static_cast<std::int32_t>(slot));
      hasTop_ = hasTop_ || legs_[slot].role == Role::Top;
      hasBottom_ = hasBottom_ || legs_[slot].role == Role::Bottom;
    }
    // With the cap, 1000 × 1000 cells × 8 legs = 8,000,000 counters are allocated; a design over
    // the cap leaves passes_ empty, so legs are still classified but pass ranges stay unset.
    const std::int64_t cells = static_cast<std::int64_t>(width_) * height_;
    if (cells * static_cast<std::int64_t>(legs_.size()) <= kMaxCountedLegs)
      passes_.assign(static_cast<std::size_t>(cells) * legs_.size(), 0);
    // The last-leg indices are only needed when the style has both a Top and a Bottom leg; -1
    // marks a role not yet sewn in that cell.
    if (hasTop_ && hasBottom_) {
      lastTop_.assign(static_cast<std::size_t>(cells), -1);
      lastBottom_.assign(static_cast<std::size_t>(cells), -1);
    }
    // Without these counters CountQuarter always returns false.
    if (sewing.allStitches && !design.QuarterStitchesPixels.empty())
      quarterPasses_.assign(design.QuarterStitchesPixels.size(), 0);
    IndexLines();
  }

  // Walk must run before Tally. figures_ is moved out, so a second call would return emptied
  // figures.
  PatternFigures Measure() {
    Walk();
    Tally();
    return std::move(figures_);
  }

 private:
  // Numbers out of range give 0. Every real colour has the 0xFF000000 bits set, so 0 never equals
  // one of them.
  TAlphaColor ColourOfNumber(std::int16_t number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= design_.Colors.size()) return 0;
    return design_.Colors[static_cast<std::size_t>(number)].matchColor | 0xFF000000u;
  }
  // Cells off the grid and empty (negative) cells never match a colour.
  bool CellIs(std::int32_t x, std::int32_t y, TAlphaColor colour) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const std::int16_t number = design_.Pixels.at(x, y);
    return number >= 0 && ColourOfNumber(number) == colour;
  }

  // Back stitches and rhode stitches by their points, pieces of long ones included.
  void IndexLines() {
    // Each line gets an id that is stored under both end points and under every point where a long
    // stitch would be cut into pieces, so OnLine can match a single piece.
    const auto add = [&](TAlphaColor colour, const TBackStitch& stitch) {
      const TPoint from = LinePoint(m_, sewing_.style, stitch.FromPoint);
      const TPoint to = LinePoint(m_, sewing_.style, stitch.ToPoint);
      const std::int32_t line = static_cast<std::int32_t>(lineColour_.size());
      lineColour_.push_back(colour | 0xFF000000u);
      linesAt_[Packed(from.X, from.Y)].push_back(line);
      linesAt_[Packed(to.X, to.Y)].push_back(line);
      const double dx = static_cast<double>(to.X) - from.X;
      const double dy = static_cast<double>(to.Y) - from.Y;
      // Number of pieces of at most kLongestStitch each: a stitch 2.5 times that long gives 3
      // pieces and interior points at k = 1 and 2. Stitches of 10,000 pieces or more are indexed
      // only at their ends.
      const double pieces = std::ceil(std::sqrt(dx * dx + dy * dy) / kLongestStitch);
      // Either way round: the pieces of a stitch sewn backwards fall on other whole units.
      for (double k = 1; k < pieces && pieces < 10'000; ++k) {
        for (const TPoint piece :
             {PiecePoint(to.X, to.Y, dx, dy, k, pieces), PiecePoint(from.X, from.Y, -dx, -dy, k, pieces)})
          linesAt_[Packed(piece.X, piece.Y)].push_back(line);
      }
    };
    // Back stitches are always indexed; rhodes and knots only when all stitches are sewn.
    for (const TBackStitch& stitch : design_.BackStitches) add(stitch.Color, stitch);
    if (!sewing_.allStitches) return;
    for (const auto& rhode : design_.Rhodes)
      for (const TBackStitch& stitch : rhode->stitches) add(rhode->color, stitch);
    for (const TFrenchKnot& knot : design_.frenchKnots) {
      const TPoint centre = LinePoint(m_, sewing_.style, knot.Center);
      // The centre and the masked colour share one key, so NearKnot can ask about a knot of a
      // given colour at a given point with one lookup.
      knots_.insert(Packed(centre.X, centre.Y) ^ (static_cast<std::uint64_t>(knot.Color | 0xFF000000u) << 7));
    }
  }

  // True when both ends carry the id of the same line of this colour. Any two indexed points of
  // one line match, so a stitch across several pieces is also accepted.
  bool OnLine(TPoint a, TPoint b, TAlphaColor colour) const {
    const auto atA = linesAt_.find(Packed(a.X, a.Y));
    const auto atB = linesAt_.find(Packed(b.X, b.Y));
    if (atA == linesAt_.end() || atB == linesAt_.end()) return false;
    for (std::int32_t line : atA->second)
      if (lineColour_[static_cast<std::size_t>(line)] == colour && std::ranges::count(atB->second, line) > 0)
        return true;
    return false;
  }

  // Scans a square of side 2r+1 around p for a knot of this colour.
  bool NearKnot(TPoint p, TAlphaColor colour) const {
    constexpr std::int32_t r = kKnotReach + 2;
    for (std::int32_t dy = -r; dy <= r; ++dy)
      for (std::int32_t dx = -r; dx <= r; ++dx)
        if (knots_.count(Packed(p.X + dx, p.Y + dy) ^ (static_cast<std::uint64_t>(colour) << 7))) return true;
    return false;
  }

  // The leg of a full cell of `colour` that a to b sews, counted; false when it is none.
  bool CountLeg(TPoint a, TPoint b, TAlphaColor colour, std::int64_t index) {
    // The midpoint picks the cell. floor makes negative coordinates land in negative cells (midX =
    // -1 gives cell -1), which CellIs then rejects.
    const std::int64_t midX = (static_cast<std::int64_t>(a.X) + b.X) / 2;
    const std::int64_t midY = (static_cast<std::int64_t>(a.Y) + b.Y) / 2;
    if (m_.cw <= 0 || m_.ch <= 0) return false;
    const auto cx = static_cast<std::int32_t>(std::floor(static_cast<double>(midX) / m_.cw));
    const auto cy = static_cast<std::int32_t>(std::floor(static_cast<double>(midY) / m_.ch));
    // A rectangle fill's passes may reach into the next cells to the right.
    for (std::int32_t x = cx; x >= cx - 2; --x) {
      if (!CellIs(x, cy, colour)) continue;
      const TPoint origin{m_.cw * x, m_.ch * cy};
      const auto found =
          legOfShape_.find(KeyOf({a.X - origin.X, a.Y - origin.Y}, {b.X - origin.X, b.Y - origin.Y}));
      if (found == legOfShape_.end()) continue;
      const std::size_t cell =
          static_cast<std::size_t>(cy) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
      const auto slot = static_cast<std::size_t>(found->second);
      if (!passes_.empty()) {
        std::uint8_t& passes = passes_[cell * legs_.size() + slot];
        // The counter stops at 255 rather than wrapping to 0.
        if (passes < 255) ++passes;
      }
      if (!lastTop_.empty()) {
        // The stitch index grows along the sewing, so Tally can tell which role was sewn last by
        // comparing the two indices.
        if (legs_[slot].role == Role::Top) lastTop_[cell] = index;
        if (legs_[slot].role == Role::Bottom) lastBottom_[cell] = index;
      }
      return true;
    }
    return false;
  }

  // The half-leg of a quarter of `colour` that a to b sews, counted; false when it is none.
  bool CountQuarter(TPoint a, TPoint b, TAlphaColor colour) {
    if (quarterPasses_.empty()) return false;
    const CellGrid& grid = design_.QuarterStitchesPixels;
    for (const auto& [centre, corner] : {std::pair{a, b}, std::pair{b, a}}) {
      if (m_.cw <= 0 || m_.ch <= 0) return false;
      const std::int64_t x = static_cast<std::int64_t>(centre.X) - m_.hw;
      const std::int64_t y = static_cast<std::int64_t>(centre.Y) - m_.hh;
      if (x < 0 || y < 0 || x % m_.cw != 0 || y % m_.ch != 0) continue;
      const std::int64_t cellX = x / m_.cw;
      const std::int64_t cellY = y / m_.ch;
      const std::int64_t cornerX = corner.X - x == 0 ? 0 : corner.X - x == m_.cw ? 1 : -1;
      const std::int64_t cornerY = corner.Y - y == 0 ? 0 : corner.Y - y == m_.ch ? 1 : -1;
      if (cornerX < 0 || cornerY < 0) continue;
      const std::int64_t qx = 2 * cellX + cornerX;
      const std::int64_t qy = 2 * cellY + cornerY;
      if (qx >= grid.width() || qy >= grid.height()) continue;
      const std::int16_t number = grid.at(static_cast<std::int32_t>(qx), static_cast<std::int32_t>(qy));
      if (number < 0 || ColourOfNumber(number) != colour) continue;
      std::uint8_t& passes = quarterPasses_[static_cast<std::size_t>(qy * grid.width() + qx)];
      if (passes < 255) ++passes;
      return true;
    }
    return false;
  }

  // Each stitch is the thread from the previous point to this one. block stays -1 until the first
  // stitch, so colour changes before any sewing never advance it.
  void Walk() {
    const DataPoints& points = pattern_.stitches;
    const auto xy = points.xyData();
    const auto commands = points.commandData();
    const std::int32_t n = points.size();
    std::int32_t block = -1;
    bool stitched = false;
    const auto at = [&](std::int32_t i) {
      return TPoint{static_cast<std::int32_t>(xy[2 * i]), static_cast<std::int32_t>(xy[2 * i + 1])};
    };
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t code = commands[i] & 0xFF;
      // A colour change starts a new block only once stitching has begun.
      if (code == COLOR_CHANGE && stitched) ++block;
      if (code != STITCH) continue;
      if (!stitched) block = 0;
      stitched = true;
      // The first stitch after a jump or other command only lands the needle, so it sews nothing.
      if (i == 0 || (commands[i - 1] & 0xFF) != STITCH) continue;  // the landing after a move sews nothing
      const TPoint a = at(i - 1);
      const TPoint b = at(i);
      if (a == b) continue;  // the needle again in its hole lays no thread
      const TAlphaColor colour = ColourOfBlock(block);
      StitchFigures& figures = BlockFigures(block);
      const double dx = static_cast<double>(b.X) - a.X;
      const double dy = static_cast<double>(b.Y) - a.Y;
      const double length = std::sqrt(dx * dx + dy * dy);
      // An out-and-back can be seen from either side: the next stitch returns to a, or the one
      // before came from b.
      const bool turnsBack = (i + 1 < n && (commands[i + 1] & 0xFF) == STITCH && at(i + 1) == a) ||
                             (i >= 2 && (commands[i - 2] & 0xFF) == STITCH && at(i - 2) == b);
      // No leg of any shape runs along a row of cell edges: half the stitches of a rectangle fill
      // are steps there, and skip the look-ups.
      const bool alongEdgeRow = a.Y == b.Y && m_.ch > 0 && a.Y % m_.ch == 0;
      // The order of the tests sets the priority: leg, back, knot, lock, edge, travel. Knot and
      // lock stitches continue past the length figures, as the header states.
      if (!alongEdgeRow && (CountLeg(a, b, colour, i) || CountQuarter(a, b, colour))) {
        ++figures.kinds.legs;
      } else if (OnLine(a, b, colour)) {
        ++figures.kinds.back;
      } else if (length < kUnitsPerMm && !knots_.empty() && NearKnot(a, colour) && NearKnot(b, colour)) {
        ++figures.kinds.knot;
        continue;
      } else if (length < kUnitsPerMm && turnsBack) {
        // Out and straight back under a millimetre: a tie-in or tie-off (on whole units a lock
        // stitch may come out a little longer than it was meant).
        ++figures.kinds.lock;
        continue;
      } else if (alongEdgeRow || (a.X == b.X && m_.cw > 0 && a.X % m_.cw == 0)) {
        ++figures.kinds.edge;
      } else {
        ++figures.kinds.travel;
      }
      const double mm = length / kUnitsPerMm;
      figures.shortestStitchMm = std::min(figures.shortestStitchMm.value_or(mm), mm);
      figures.longestStitchMm = std::max(figures.longestStitchMm.value_or(mm), mm);
      if (length < kUnitsPerMm) ++figures.stitchesUnder1mm;
    }
  }

  // Block i takes ThreadList[i]; a block with no thread gets colour 0, which matches no chart
  // colour.
  TAlphaColor ColourOfBlock(std::int32_t block) const {
    if (block < 0 || static_cast<std::size_t>(block) >= pattern_.ThreadList.size()) return 0;
    return pattern_.ThreadList[static_cast<std::size_t>(block)]->color | 0xFF000000u;
  }
  // Grows blocks up to the highest block sewn; blocks in between keep zero figures.
  StitchFigures& BlockFigures(std::int32_t block) {
    if (figures_.blocks.size() <= static_cast<std::size_t>(block))
      figures_.blocks.resize(static_cast<std::size_t>(block) + 1);
    return figures_.blocks[static_cast<std::size_t>(block)];
  }

  // Passes and top legs per colour, given to the colour's first block that sewed legs.
  void Tally() {
    std::unordered_map<TAlphaColor, ColourTally> tallies;
    for (std::size_t k = 0; k < pattern_.ThreadList.size(); ++k)
      tallies.try_emplace(ColourOfBlock(static_cast<std::int32_t>(k)));
    const bool countPasses = !passes_.empty();
    for (std::int32_t y = 0; y < height_; ++y) {
      for (std::int32_t x = 0; x < width_; ++x) {
        const std::int16_t number = design_.Pixels.at(x, y);
        if (number < 0) continue;
        const auto found = tallies.find(ColourOfNumber(number));
        if (found == tallies.end()) continue;
        ColourTally& tally = found->second;
        const std::size_t cell =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
        if (countPasses)
          for (std::size_t slot = 0; slot < legs_.size(); ++slot)
            tally.Passes(passes_[cell * legs_.size() + slot]);
        // Every cell of the colour counts toward the share, so a cell whose top leg was never sewn
        // (index -1) counts as not finished on top.
        if (!lastTop_.empty()) {
          ++tally.crosses;
          if (lastTop_[cell] > lastBottom_[cell]) ++tally.topFinished;
        }
      }
    }
    const CellGrid& quarters = design_.QuarterStitchesPixels;
    for (std::size_t q = 0; q < quarterPasses_.size(); ++q) {
      const std::int16_t number = quarters.cells()[q];
      if (number < 0) continue;
      const auto found = tallies.find(ColourOfNumber(number));
      if (found != tallies.end()) found->second.Passes(quarterPasses_[q]);
    }
    StitchFigures& total = figures_.total;
    std::int64_t crosses = 0;
    std::int64_t topFinished = 0;
    // Totals take every block, but a colour's tally goes to its first block that sewed legs and is
    // then erased; later blocks of that colour keep their pass range and share unset.
    for (std::size_t k = 0; k < figures_.blocks.size(); ++k) {
      StitchFigures& block = figures_.blocks[k];
      total.kinds.legs += block.kinds.legs;
      total.kinds.travel += block.kinds.travel;
      total.kinds.edge += block.kinds.edge;
      total.kinds.back += block.kinds.back;
      total.kinds.lock += block.kinds.lock;
      total.kinds.knot += block.kinds.knot;
      total.stitchesUnder1mm += block.stitchesUnder1mm;
      if (block.shortestStitchMm)
        total.shortestStitchMm =
            std::min(total.shortestStitchMm.value_or(*block.shortestStitchMm), *block.shortestStitchMm);
      if (block.longestStitchMm)
        total.longestStitchMm =
            std::max(total.longestStitchMm.value_or(*block.longestStitchMm), *block.longestStitchMm);
      const auto found = tallies.find(ColourOfBlock(static_cast<std::int32_t>(k)));
      if (block.kinds.legs == 0 || found == tallies.end()) continue;
      const ColourTally tally = found->second;
      tallies.erase(found);
      block.passesMin = tally.passesMin;
      block.passesMax = tally.passesMax;
      // Passes always sets both ends, so passesMax holds a value whenever passesMin does.
      if (tally.passesMin) {
        total.passesMin = std::min(total.passesMin.value_or(*tally.passesMin), *tally.passesMin);
        total.passesMax = std::max(total.passesMax.value_or(*tally.passesMax), *tally.passesMax);
      }
      if (tally.crosses > 0) {
        block.topLegShare = static_cast<double>(tally.topFinished) / static_cast<double>(tally.crosses);
        crosses += tally.crosses;
        topFinished += tally.topFinished;
      }
    }
    // Weighted by cells rather than by blocks: 30 of 40 and 10 of 60 give 40/100 = 0.4.
    if (crosses > 0) total.topLegShare = static_cast<double>(topFinished) / static_cast<double>(crosses);
    TallyChart();
  }

  // The chart's stitches of a colour go with its block of crosses (the one that sewed legs) and
  // its block of lines (any other).
  void TallyChart() {
    std::unordered_map<TAlphaColor, ChartStitches> crosses;
    std::unordered_map<TAlphaColor, ChartStitches> lines;
    for (const std::int16_t number : design_.Pixels.cells())
      if (number >= 0) ++crosses[ColourOfNumber(number)].full;
    if (sewing_.allStitches) {
      for (const std::int16_t number : design_.QuarterStitchesPixels.cells())
        if (number >= 0) ++crosses[ColourOfNumber(number)].quarter;
      for (const TFrenchKnot& knot : design_.frenchKnots) ++lines[knot.Color | 0xFF000000u].knot;
      for (const auto& rhode : design_.Rhodes)
        lines[rhode->color | 0xFF000000u].rhode += static_cast<std::int64_t>(rhode->stitches.size());
    }
    // Back stitches are counted only when the settings write them.
    if (backStitches_)
      for (const TBackStitch& stitch : design_.BackStitches) ++lines[stitch.Color | 0xFF000000u].back;
    figures_.chart.resize(figures_.blocks.size());
    for (std::size_t k = 0; k < figures_.blocks.size(); ++k) {
      auto& from = figures_.blocks[k].kinds.legs > 0 ? crosses : lines;
      const auto found = from.find(ColourOfBlock(static_cast<std::int32_t>(k)));
      if (found == from.end()) continue;
      figures_.chart[k] = found->second;
      from.erase(found);
      ChartStitches& total = figures_.chartTotal;
      total.full += figures_.chart[k].full;
      total.quarter += figures_.chart[k].quarter;
      total.knot += figures_.chart[k].knot;
      total.rhode += figures_.chart[k].rhode;
      total.back += figures_.chart[k].back;
    }
  }

  // The three references must outlive the Measurer; MeasureStitches keeps it only for the length
  // of one call.
  const EmbPattern& pattern_;
  const xkvFile& design_;
  const SewingOptions& sewing_;
  const bool backStitches_;
  // Declared before legs_ because the initialiser list builds legs_ from m_.
  const CellMetrics m_;
  const std::vector<LegTemplate> legs_;
  const std::int32_t width_;
  const std::int32_t height_;
  // Maps a leg shape, relative to a cell's origin, to its slot in legs_ and passes_.
  std::unordered_map<SegmentKey, std::int32_t, SegmentHash> legOfShape_;
  bool hasTop_ = false;
  bool hasBottom_ = false;
  std::vector<std::uint8_t> passes_;  // per cell and leg
  // Stitch index of the last Top and Bottom leg per cell; both are empty unless the style has both
  // roles.
  std::vector<std::int64_t> lastTop_;
  std::vector<std::int64_t> lastBottom_;
  std::vector<std::uint8_t> quarterPasses_;  // per quarter of the quarter grid
  std::vector<TAlphaColor> lineColour_;
  // Packed point to the ids of lines that pass through it; ids index lineColour_.
  std::unordered_map<std::uint64_t, std::vector<std::int32_t>> linesAt_;
  std::unordered_set<std::uint64_t> knots_;  // centre and colour
  PatternFigures figures_;
};

}  // namespace

// Builds a Measurer over the inputs and runs it once.
PatternFigures MeasureStitches(const EmbPattern& pattern, const xkvFile& design,
                               const TTargetSettings& settings, const SewingOptions& sewing) {
  return Measurer(pattern, design, settings, sewing).Measure();
}

}  // namespace moraveen
