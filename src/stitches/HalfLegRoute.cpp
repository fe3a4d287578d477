#include "stitches/HalfLegRoute.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "stitches/DisjointSets.h"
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

constexpr std::array<TPoint, 8> kNeighbourOffset{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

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

const std::array<SharerList, 8> kSharers = [] {
  std::array<SharerList, 8> lists{};
  for (std::size_t spoke = 0; spoke < 8; ++spoke) {
    const TPoint end = kSpokeStep[spoke];
    for (std::size_t slot = 0; slot < 8; ++slot) {
      // The neighbour's centre lies two half-steps away per cell.
      const TPoint step{end.X - 2 * kNeighbourOffset[slot].X, end.Y - 2 * kNeighbourOffset[slot].Y};
      if (std::abs(step.X) > 1 || std::abs(step.Y) > 1) continue;
      const std::optional<Spoke> theirs = SpokeBetween({0, 0}, step);
      lists[spoke].sharers[static_cast<std::size_t>(lists[spoke].count++)] = {
          slot, static_cast<std::uint8_t>(*theirs)};
    }
  }
  return lists;
}();

// The longest loop: seven spokes out and back twice, the entry spoke once more (four passes).
constexpr int kMaxExcursions = 16;

// A unit's loop being sewn: positions 0 and `last` are the entry node, odd positions the centre,
// the even ones between the ends of the excursions.
struct Frame {
  std::int32_t unit;
  std::uint8_t position;
  std::uint8_t last;
  bool arrived;  // the units spliced in at this position have been pushed
  std::uint8_t entry;
  std::array<std::uint8_t, kMaxExcursions> excursion;
};

class HalfLegRouter {
 public:
  HalfLegRouter(const StyledColour& colour, StitchStyle style, int passes, TopLeg topLeg)
      : FPasses(passes),
        FBottomDiagonal(BottomDiagonal(topLeg)),
        FIndex(colour.cells.size() + colour.quarters.size()) {
    BuildUnits(colour, style, topLeg);
    FindNeighbours();
  }

  void Sew(NeedlePath& path) {
    FindRegions();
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
        groups.push_back(FRegion[u]);
        siteUnit.push_back(static_cast<std::int32_t>(u));
        siteSpoke.push_back(static_cast<std::uint8_t>(spoke));
      }
    }
    NearestSites sites(points, groups, FRegionCount);
    FState.assign(FUnits.size(), kUnseen);
    FParent.assign(FUnits.size(), -1);
    FParentSpoke.assign(FUnits.size(), 0);
    FEntry.assign(FUnits.size(), 0);
    FFirstChild.assign(FUnits.size(), -1);
    FNextSibling.assign(FUnits.size(), -1);
    FSpliced.assign(FUnits.size(), 0);
    while (const std::optional<std::int32_t> site = sites.Nearest(path.Needle())) {
      const auto k = static_cast<std::size_t>(*site);
      sites.RemoveGroup(groups[k]);
      GrowTree(siteUnit[k], siteSpoke[k]);
      path.Enter(SpokeEnd(FUnits[static_cast<std::size_t>(siteUnit[k])].cell, siteSpoke[k]));
      SewTree(path, siteUnit[k]);
    }
  }

 private:
  enum State : std::uint8_t { kUnseen, kQueuedOther, kQueuedTop, kInTree };

  void BuildUnits(const StyledColour& colour, StitchStyle style, TopLeg topLeg) {
    FUnits.reserve(colour.cells.size() + colour.quarters.size());
    const SpokeMask cellSpokes = CellSpokes(style, topLeg);
    const SpokeMask cellTop = CellTopSpokes(style, topLeg);
    for (const TPoint& cell : colour.cells) {
      FIndex.Insert(cell, static_cast<std::int32_t>(FUnits.size()));
      FUnits.push_back({cell, cellSpokes, cellTop});
    }
    const auto whole = static_cast<std::int32_t>(FUnits.size());
    for (const TPoint& quarter : colour.quarters) {
      const TPoint cell{quarter.X / 2, quarter.Y / 2};
      const SpokeMask bit = SpokeBit(CornerSpoke(quarter.X % 2, quarter.Y % 2));
      const std::int32_t u = FIndex.Insert(cell, static_cast<std::int32_t>(FUnits.size()));
      if (u == static_cast<std::int32_t>(FUnits.size())) FUnits.push_back({cell, 0, 0});
      // A quarter on a spoke its whole cell sews already adds nothing; one the cell's style leaves
      // out (a diagonal in an upright cell) joins the cell's star.
      FUnits[static_cast<std::size_t>(u)].spokes |= bit;
    }
    // The quarters of a cell on their own finish with the top diagonal, like a cross.
    for (std::size_t u = static_cast<std::size_t>(whole); u < FUnits.size(); ++u)
      FUnits[u].top = FUnits[u].spokes & TopDiagonal(topLeg);
  }

  // The units of the eight cells around each unit, looked up once: the regions and every tree
  // walk them again.
  void FindNeighbours() {
    FNeighbours.assign(8 * FUnits.size(), -1);
    for (std::size_t u = 0; u < FUnits.size(); ++u) {
      const TPoint cell = FUnits[u].cell;
      for (std::size_t slot = 0; slot < 8; ++slot) {
        const TPoint offset = kNeighbourOffset[slot];
        FNeighbours[8 * u + slot] = FIndex.Find({cell.X + offset.X, cell.Y + offset.Y});
      }
    }
  }

  // Calls f(v, spoke of v) for every other unit whose spokes end on the end of `spoke` of unit u.
  template <typename F>
  void ForEachSharer(std::int32_t u, int spoke, F&& f) const {
    const SharerList& list = kSharers[static_cast<std::size_t>(spoke)];
    for (int k = 0; k < list.count; ++k) {
      const Sharer& sharer = list.sharers[static_cast<std::size_t>(k)];
      const std::int32_t v = FNeighbours[8 * static_cast<std::size_t>(u) + sharer.slot];
      if (v >= 0 && (FUnits[static_cast<std::size_t>(v)].spokes & SpokeBit(sharer.spoke)) != 0)
        f(v, static_cast<Spoke>(sharer.spoke));
    }
  }

  // Units sharing a node are in one region.
  void FindRegions() {
    DisjointSets regions(FUnits.size());
    for (std::size_t u = 0; u < FUnits.size(); ++u) {
      for (int spoke = 0; spoke < 8; ++spoke) {
        if ((FUnits[u].spokes & SpokeBit(spoke)) == 0) continue;
        ForEachSharer(static_cast<std::int32_t>(u), spoke,
                      [&](std::int32_t v, int) { regions.Join(static_cast<std::int32_t>(u), v); });
      }
    }
    FRegion = regions.Parts(FRegionCount);
  }

  // Breadth first from the root, taking a link into a unit at one of its top-leg ends while
  // there is one, another link only when none is left.
  void GrowTree(std::int32_t root, std::uint8_t entry) {
    FTopQueue.clear();
    FOtherQueue.clear();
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
      if (FState[static_cast<std::size_t>(v)] == kInTree) continue;
      const std::int32_t parent = FParent[static_cast<std::size_t>(v)];
      FNextSibling[static_cast<std::size_t>(v)] = FFirstChild[static_cast<std::size_t>(parent)];
      FFirstChild[static_cast<std::size_t>(parent)] = v;
      AddToTree(v);
    }
  }

  void AddToTree(std::int32_t u) {
    FState[static_cast<std::size_t>(u)] = kInTree;
    const SpokeMask spokes = FUnits[static_cast<std::size_t>(u)].spokes;
    for (int spoke = 0; spoke < 8; ++spoke) {
      if ((spokes & SpokeBit(spoke)) == 0) continue;
      ForEachSharer(u, spoke, [&](std::int32_t v, Spoke towards) {
        const auto k = static_cast<std::size_t>(v);
        const bool onTop = (FUnits[k].top & SpokeBit(towards)) != 0;
        if (FState[k] == kInTree || FState[k] == kQueuedTop || (FState[k] == kQueuedOther && !onTop)) return;
        FState[k] = onTop ? kQueuedTop : kQueuedOther;
        FParent[k] = u;
        FParentSpoke[k] = static_cast<std::uint8_t>(spoke);
        FEntry[k] = towards;
        (onTop ? FTopQueue : FOtherQueue).push_back(v);
      });
    }
  }

  // The order of the excursions: the upright bars (vertical, then horizontal), the bottom
  // diagonal, the top diagonal, and the unit's top last; the entry spoke's extra passes go before
  // the other spokes of its rank, so the last excursion is the other end of the top.
  int RankOf(const Unit& unit, int spoke) const {
    const SpokeMask bit = SpokeBit(spoke);
    if ((unit.top & bit) != 0) return 4;
    if ((kVerticalSpokes & bit) != 0) return 0;
    if ((kHorizontalSpokes & bit) != 0) return 1;
    return (FBottomDiagonal & bit) != 0 ? 2 : 3;
  }

  Frame MakeFrame(std::int32_t u) const {
    const Unit& unit = FUnits[static_cast<std::size_t>(u)];
    const std::uint8_t entry = FEntry[static_cast<std::size_t>(u)];
    std::array<int, 8> spokes{};
    int count = 0;
    for (int spoke = 0; spoke < 8; ++spoke)
      if ((unit.spokes & SpokeBit(spoke)) != 0) spokes[static_cast<std::size_t>(count++)] = spoke;
    const auto before = [&](int a, int b) {
      const int ra = RankOf(unit, a), rb = RankOf(unit, b);
      if (ra != rb) return ra < rb;
      if ((a == entry) != (b == entry)) return a == entry;
      return a < b;
    };
    // Eight at most: an insertion sort.
    for (int k = 1; k < count; ++k)
      for (int m = k;
           m > 0 && before(spokes[static_cast<std::size_t>(m)], spokes[static_cast<std::size_t>(m - 1)]); --m)
        std::swap(spokes[static_cast<std::size_t>(m)], spokes[static_cast<std::size_t>(m - 1)]);
    Frame frame{u, 0, 0, false, entry, {}};
    int excursions = 0;
    for (int k = 0; k < count; ++k) {
      const int spoke = spokes[static_cast<std::size_t>(k)];
      const int times = spoke == entry ? (FPasses - 2) / 2 : FPasses / 2;
      for (int t = 0; t < times; ++t)
        frame.excursion[static_cast<std::size_t>(excursions++)] = static_cast<std::uint8_t>(spoke);
    }
    frame.last = static_cast<std::uint8_t>(2 * excursions + 2);
    return frame;
  }

  // The spoke whose end the frame stands on; -1 at the centre.
  static int SpokeAt(const Frame& f) {
    if (f.position == 0 || f.position == f.last) return f.entry;
    if (f.position % 2 != 0) return -1;
    return f.excursion[static_cast<std::size_t>(f.position / 2 - 1)];
  }

  TPoint NodeAt(const Frame& f) const {
    const TPoint cell = FUnits[static_cast<std::size_t>(f.unit)].cell;
    const int spoke = SpokeAt(f);
    return spoke < 0 ? CentreOf(cell) : SpokeEnd(cell, spoke);
  }

  // Walks the loops of the tree from the root's entry node, where the needle stands.
  void SewTree(NeedlePath& path, std::int32_t root) {
    FFrames.assign(1, MakeFrame(root));
    while (!FFrames.empty()) {
      Frame& f = FFrames.back();
      if (!f.arrived) {
        f.arrived = true;
        const int spoke = SpokeAt(f);
        const std::int32_t u = f.unit;
        if (spoke >= 0 && (FSpliced[static_cast<std::size_t>(u)] & SpokeBit(spoke)) == 0) {
          FSpliced[static_cast<std::size_t>(u)] |= SpokeBit(spoke);
          // The list runs from the child added last, so the one added first ends on top.
          for (std::int32_t c = FFirstChild[static_cast<std::size_t>(u)]; c >= 0;
               c = FNextSibling[static_cast<std::size_t>(c)]) {
            if (FParentSpoke[static_cast<std::size_t>(c)] == spoke) FFrames.push_back(MakeFrame(c));
          }
          continue;
        }
      }
      if (f.position == f.last) {
        FFrames.pop_back();
        continue;
      }
      ++f.position;
      f.arrived = false;
      path.StitchTo(NodeAt(f));
    }
  }

  const int FPasses;
  const SpokeMask FBottomDiagonal;
  std::vector<Unit> FUnits;               // whole cells first, then the quarter stars
  PointIndex FIndex;                      // cell to unit
  std::vector<std::int32_t> FNeighbours;  // 8 per unit, in the order of kNeighbourOffset; -1: none
  std::vector<std::int32_t> FRegion;
  std::int32_t FRegionCount = 0;
  std::vector<State> FState;
  std::vector<std::int32_t> FParent;
  std::vector<std::uint8_t> FParentSpoke;  // where on the parent a unit is spliced in
  std::vector<std::uint8_t> FEntry;        // the spoke a unit's loop starts and ends on
  std::vector<std::int32_t> FFirstChild;
  std::vector<std::int32_t> FNextSibling;
  std::vector<SpokeMask> FSpliced;  // the spokes whose children are sewn
  std::vector<std::int32_t> FTopQueue;
  std::vector<std::int32_t> FOtherQueue;
  std::vector<Frame> FFrames;
};

}  // namespace

void SewHalfLegColour(NeedlePath& path, const StyledColour& colour, StitchStyle style, int passes,
                      TopLeg topLeg) {
  HalfLegRouter(colour, style, passes, topLeg).Sew(path);
}

}  // namespace moraveen
