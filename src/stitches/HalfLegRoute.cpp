#include "stitches/HalfLegRoute.h"

#include <algorithm>
#include <array>
#include <bit>

#include "stitches/CellNeighbours.h"
#include "stitches/NearestSites.h"
#include "stitches/PointIndex.h"

// A region is a tree of closed loops. Every unit (a whole cell, or the quarters of one cell) has a
// loop from the node it is entered at: to the centre, out and back along each other spoke, and
// back; a unit that shares a node with it is spliced in where the loop first stands on that node.
// Entered at an end of its top leg, a cell's loop leaves its centre for the last time along that
// leg, so the top leg is finished after the bottom one; the tree is grown over such links first.

namespace moraveen {
namespace {

struct Unit {
  TPoint cell;
  SpokeMask spokes = 0;
  SpokeMask top = 0;  // the spokes finished last
};

// The other cells a spoke's end belongs to (three for a corner, one for a midpoint), and the
// spoke of theirs that ends there.
struct Sharer {
  std::size_t slot;  // into kNeighbourOffset
  std::uint8_t spoke;
};
struct SharerList {
  int count = 0;
  std::array<Sharer, 3> sharers{};
};

constexpr std::array<SharerList, 8> kSharers = [] {
  std::array<SharerList, 8> lists{};
  for (std::size_t spoke = 0; spoke < 8; ++spoke) {
    const TPoint end = kSpokeStep[spoke];
    for (std::size_t slot = 0; slot < 8; ++slot) {
      // The neighbour's centre lies two half-steps away per cell.
      const TPoint step{end.X - 2 * kNeighbourOffset[slot].X, end.Y - 2 * kNeighbourOffset[slot].Y};
      for (std::size_t theirs = 0; theirs < 8; ++theirs) {
        if (kSpokeStep[theirs] == step)
          lists[spoke].sharers[static_cast<std::size_t>(lists[spoke].count++)] = {
              slot, static_cast<std::uint8_t>(theirs)};
      }
    }
  }
  return lists;
}();

// The longest loop: seven spokes out and back twice, the entry spoke once more (four passes).
constexpr int kMaxExcursions = 16;
// A node of a unit's loop: the end of spoke 0..7, or the cell's centre.
constexpr std::uint8_t kCentre = 8;

// A unit's loop: the entry node, then the centre and the end of each excursion in turn, then the
// centre and the entry node again.
struct Loop {
  std::uint8_t last = 0;  // the position of the final entry node
  std::array<std::uint8_t, 2 * kMaxExcursions + 3> node{};
};

// A unit's loop being sewn.
struct Frame {
  std::int32_t unit;
  TPoint origin;      // the cell's top-left corner, in pattern units
  SpokeMask pending;  // the spokes whose spliced units are still to come
  std::uint8_t position;
  bool started;  // the units spliced in at the entry node have been pushed
  Loop loop;
};

class HalfLegRouter {
 public:
  HalfLegRouter(const StyledColour& colour, StitchStyle style, int passes, TopLeg topLeg)
      : FPasses(passes),
        FBottomDiagonal(BottomDiagonal(topLeg)),
        FCellSpokes(CellSpokes(style, topLeg)),
        FCellTop(CellTopSpokes(style, topLeg)) {
    BuildUnits(colour, topLeg);
  }

  void Sew(NeedlePath& path) {
    for (int node = 0; node <= kCentre; ++node) {
      const TPoint end = node == kCentre ? CentreOf({0, 0}) : SpokeEnd({0, 0}, node);
      FNodeOffset[static_cast<std::size_t>(node)] = path.PointOf(end);
    }
    FCellSize = path.PointOf({2, 2});
    // A whole cell's loop depends on its entry spoke only.
    for (std::uint8_t entry = 0; entry < 8; ++entry)
      if ((FCellSpokes & SpokeBit(entry)) != 0) FCellLoops[entry] = MakeLoop(FCellSpokes, FCellTop, entry);
    std::vector<TPoint> points;
    std::vector<std::int32_t> groups;
    std::vector<std::int32_t> siteUnit;
    std::vector<std::uint8_t> siteSpoke;
    for (std::size_t u = 0; u < FUnits.size(); ++u) {
      const Unit& unit = FUnits[u];
      // A unit with a unit all round is never the nearest way into its region from outside it: the
      // search gets by with the region's edge, a tenth of a large block.
      if (std::all_of(&FNeighbours[8 * u], &FNeighbours[8 * u] + 8, [](std::int32_t v) { return v >= 0; }))
        continue;
      // Only a unit without a top leg may start anywhere: a region begins on a top leg if it can.
      const SpokeMask starts = (unit.spokes & unit.top) != 0 ? unit.spokes & unit.top : unit.spokes;
      for (int spoke = 0; spoke < 8; ++spoke) {
        if ((starts & SpokeBit(spoke)) == 0) continue;
        points.push_back(path.PointOf(SpokeEnd(unit.cell, spoke)));
        groups.push_back(static_cast<std::int32_t>(u));
        siteUnit.push_back(static_cast<std::int32_t>(u));
        siteSpoke.push_back(static_cast<std::uint8_t>(spoke));
      }
    }
    // Sites are grouped by unit: a region's units leave the search when its tree has grown.
    NearestSites sites(points, groups, static_cast<std::int32_t>(FUnits.size()));
    FState.assign(FUnits.size(), kUnseen);
    FParent.assign(FUnits.size(), -1);
    FParentSpoke.assign(FUnits.size(), 0);
    FEntry.assign(FUnits.size(), 0);
    FFirstChild.assign(FUnits.size(), -1);
    FNextSibling.assign(FUnits.size(), -1);
    FChildSpokes.assign(FUnits.size(), 0);
    while (const std::optional<std::int32_t> site = sites.Nearest(path.Needle())) {
      const auto k = static_cast<std::size_t>(*site);
      GrowTree(siteUnit[k], siteSpoke[k]);
      for (const std::int32_t u : FTree) sites.RemoveGroup(u);
      path.Enter(SpokeEnd(FUnits[static_cast<std::size_t>(siteUnit[k])].cell, siteSpoke[k]));
      SewTree(path, siteUnit[k]);
    }
  }

 private:
  enum State : std::uint8_t { kUnseen, kQueuedOther, kQueuedTop, kInTree };

  // Units are numbered whole cells first, in the colour's order, then the quarter stars in the
  // order of their first quarter.
  void BuildUnits(const StyledColour& colour, TopLeg topLeg) {
    FUnits.reserve(colour.cells.size() + colour.quarters.size());
    for (const TPoint& cell : colour.cells) FUnits.push_back({cell, FCellSpokes, FCellTop});
    std::vector<std::int32_t> byCell = RowByRow(colour.cells);
    const auto whole = static_cast<std::int32_t>(FUnits.size());
    PointIndex stars(colour.quarters.size());
    for (const TPoint& quarter : colour.quarters) {
      const TPoint cell{quarter.X / 2, quarter.Y / 2};
      const SpokeMask bit = SpokeBit(CornerSpoke(quarter.X % 2, quarter.Y % 2));
      std::int32_t u = FindCell(colour.cells, byCell, cell);
      if (u < 0) {
        u = stars.Insert(cell, static_cast<std::int32_t>(FUnits.size()));
        if (u == static_cast<std::int32_t>(FUnits.size())) FUnits.push_back({cell, 0, 0});
      }
      // A quarter on a spoke its whole cell sews already adds nothing; one the cell's style leaves
      // out (a diagonal in an upright cell) joins the cell's star.
      FUnits[static_cast<std::size_t>(u)].spokes |= bit;
    }
    // The quarters of a cell on their own finish with the top diagonal, like a cross.
    for (std::size_t u = static_cast<std::size_t>(whole); u < FUnits.size(); ++u)
      FUnits[u].top = FUnits[u].spokes & TopDiagonal(topLeg);
    // The units of the eight cells around each unit, looked up once: the sites and every tree
    // walk them again.
    std::vector<TPoint> cells(FUnits.size());
    for (std::size_t u = 0; u < FUnits.size(); ++u) cells[u] = FUnits[u].cell;
    if (FUnits.size() > colour.cells.size()) {
      const auto before = [&cells](std::int32_t a, std::int32_t b) {
        return CellBefore(cells[static_cast<std::size_t>(a)], cells[static_cast<std::size_t>(b)]);
      };
      for (auto u = whole; u < static_cast<std::int32_t>(FUnits.size()); ++u) byCell.push_back(u);
      std::sort(byCell.begin() + whole, byCell.end(), before);
      std::inplace_merge(byCell.begin(), byCell.begin() + whole, byCell.end(), before);
    }
    FNeighbours = CellNeighbours(cells, byCell);
  }

  // Breadth first from the root, taking a link into a unit at one of its top-leg ends while
  // there is one, another link only when none is left.
  void GrowTree(std::int32_t root, std::uint8_t entry) {
    FTopQueue.clear();
    FOtherQueue.clear();
    FTree.clear();
    std::size_t topHead = 0;
    std::size_t otherHead = 0;
    FEntry[static_cast<std::size_t>(root)] = entry;
    AddToTree(root);
    for (;;) {
      std::int32_t v;
      if (topHead < FTopQueue.size()) {
        v = FTopQueue[topHead++];
      } else if (otherHead < FOtherQueue.size()) {
        v = FOtherQueue[otherHead++];
      } else {
        break;
      }
      const auto k = static_cast<std::size_t>(v);
      if (FState[k] == kInTree) continue;
      const auto parent = static_cast<std::size_t>(FParent[k]);
      FNextSibling[k] = FFirstChild[parent];
      FFirstChild[parent] = v;
      FChildSpokes[parent] |= SpokeBit(FParentSpoke[k]);
      AddToTree(v);
    }
  }

  // Queues the units that share a node with u, the nodes in spoke order; a unit already queued
  // over another link is queued again when this one reaches its top.
  void AddToTree(std::int32_t u) {
    FState[static_cast<std::size_t>(u)] = kInTree;
    FTree.push_back(u);
    const std::int32_t* around = &FNeighbours[8 * static_cast<std::size_t>(u)];
    for (unsigned spokes = FUnits[static_cast<std::size_t>(u)].spokes; spokes != 0; spokes &= spokes - 1) {
      const int spoke = std::countr_zero(spokes);
      const SharerList& list = kSharers[static_cast<std::size_t>(spoke)];
      for (int s = 0; s < list.count; ++s) {
        const Sharer& sharer = list.sharers[static_cast<std::size_t>(s)];
        const std::int32_t v = around[sharer.slot];
        if (v < 0) continue;
        const auto k = static_cast<std::size_t>(v);
        const State state = FState[k];
        if (state == kInTree || state == kQueuedTop) continue;
        const SpokeMask towards = SpokeBit(sharer.spoke);
        if ((FUnits[k].spokes & towards) == 0) continue;
        const bool onTop = (FUnits[k].top & towards) != 0;
        if (state == kQueuedOther && !onTop) continue;
        FState[k] = onTop ? kQueuedTop : kQueuedOther;
        FParent[k] = u;
        FParentSpoke[k] = static_cast<std::uint8_t>(spoke);
        FEntry[k] = sharer.spoke;
        (onTop ? FTopQueue : FOtherQueue).push_back(v);
      }
    }
  }

  // The order of the excursions: the upright bars (vertical, then horizontal), the bottom
  // diagonal, the top diagonal, and the unit's top last; the entry spoke's extra passes go before
  // the other spokes of its rank, so the last excursion is the other end of the top.
  Loop MakeLoop(SpokeMask spokes, SpokeMask top, std::uint8_t entry) const {
    const auto rest = static_cast<SpokeMask>(spokes & ~top);
    const std::array<SpokeMask, 5> ranks{static_cast<SpokeMask>(rest & kVerticalSpokes),
                                         static_cast<SpokeMask>(rest & kHorizontalSpokes),
                                         static_cast<SpokeMask>(rest & FBottomDiagonal),
                                         static_cast<SpokeMask>(rest & kCornerSpokes & ~FBottomDiagonal),
                                         static_cast<SpokeMask>(spokes & top)};
    Loop loop;
    std::size_t at = 0;
    loop.node[at++] = entry;
    const auto add = [&](int spoke) {
      const int times = spoke == entry ? (FPasses - 2) / 2 : FPasses / 2;
      for (int t = 0; t < times; ++t) {
        loop.node[at++] = kCentre;
        loop.node[at++] = static_cast<std::uint8_t>(spoke);
      }
    };
    for (const SpokeMask rank : ranks) {
      if ((rank & SpokeBit(entry)) != 0) add(entry);
      for (unsigned others = rank & ~SpokeBit(entry); others != 0; others &= others - 1)
        add(std::countr_zero(others));
    }
    loop.node[at++] = kCentre;
    loop.node[at] = entry;
    loop.last = static_cast<std::uint8_t>(at);
    return loop;
  }

  void PushFrame(std::int32_t u) {
    const auto k = static_cast<std::size_t>(u);
    const Unit& unit = FUnits[k];
    const std::uint8_t entry = FEntry[k];
    FFrames.push_back({u,
                       {FCellSize.X * unit.cell.X, FCellSize.Y * unit.cell.Y},
                       FChildSpokes[k],
                       0,
                       false,
                       unit.spokes == FCellSpokes && unit.top == FCellTop
                           ? FCellLoops[entry]
                           : MakeLoop(unit.spokes, unit.top, entry)});
  }

  // Walks the loops of the tree from the root's entry node, where the needle stands.
  void SewTree(NeedlePath& path, std::int32_t root) {
    FFrames.clear();
    PushFrame(root);
    while (!FFrames.empty()) {
      Frame& f = FFrames.back();
      if (!f.started) {
        f.started = true;
        if (Splice(f)) continue;
      }
      // On round the loop until it ends, or until units are spliced in where it stands.
      const Loop& loop = f.loop;
      while (f.position != loop.last) {
        const std::uint8_t node = loop.node[++f.position];
        const TPoint offset = FNodeOffset[node];
        path.StitchToPoint({f.origin.X + offset.X, f.origin.Y + offset.Y});
        if (node != kCentre && (f.pending & SpokeBit(node)) != 0) break;
      }
      if (!Splice(f)) FFrames.pop_back();
    }
  }

  // Pushes the units spliced in where frame `f` stands, the first time it stands there; false
  // when there are none. Pushing may move `f`.
  bool Splice(Frame& f) {
    const std::uint8_t node = f.loop.node[f.position];
    if (node == kCentre || (f.pending & SpokeBit(node)) == 0) return false;
    f.pending &= static_cast<SpokeMask>(~SpokeBit(node));
    const std::int32_t u = f.unit;
    // The list runs from the child added last, so the one added first ends on top.
    for (std::int32_t c = FFirstChild[static_cast<std::size_t>(u)]; c >= 0;
         c = FNextSibling[static_cast<std::size_t>(c)]) {
      if (FParentSpoke[static_cast<std::size_t>(c)] == node) PushFrame(c);
    }
    return true;
  }

  const int FPasses;
  const SpokeMask FBottomDiagonal;
  const SpokeMask FCellSpokes;  // of a whole cell
  const SpokeMask FCellTop;
  std::array<TPoint, kCentre + 1> FNodeOffset{};  // from a cell's top-left corner, in pattern units
  TPoint FCellSize{};
  std::array<Loop, 8> FCellLoops{};       // a whole cell's loop, by entry spoke
  std::vector<Unit> FUnits;               // whole cells first, then the quarter stars
  std::vector<std::int32_t> FNeighbours;  // 8 per unit, in the order of kNeighbourOffset; -1: none
  std::vector<State> FState;
  std::vector<std::int32_t> FParent;
  std::vector<std::uint8_t> FParentSpoke;  // where on the parent a unit is spliced in
  std::vector<std::uint8_t> FEntry;        // the spoke a unit's loop starts and ends on
  std::vector<std::int32_t> FFirstChild;
  std::vector<std::int32_t> FNextSibling;
  std::vector<SpokeMask> FChildSpokes;  // the spokes units are spliced in at
  std::vector<std::int32_t> FTopQueue;
  std::vector<std::int32_t> FOtherQueue;
  std::vector<std::int32_t> FTree;  // the units of the region being sewn
  std::vector<Frame> FFrames;
};

}  // namespace

void SewHalfLegColour(NeedlePath& path, const StyledColour& colour, StitchStyle style, int passes,
                      TopLeg topLeg) {
  HalfLegRouter(colour, style, passes, topLeg).Sew(path);
}

}  // namespace moraveen
