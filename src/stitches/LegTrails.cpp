#include "stitches/LegTrails.h"

#include <algorithm>

#include "stitches/DisjointSets.h"
#include "stitches/NearestSites.h"

namespace moraveen {

LegTrails::LegTrails(const std::vector<NodeSegment>& segments, const std::vector<TPoint>& nodes, int passes) {
  // The nodes renumbered in the order the segments reach them: that order decides ties between
  // equally near starts.
  std::vector<std::int32_t> local(nodes.size(), -1);
  const auto node = [&](std::int32_t n) {
    std::int32_t& k = local[static_cast<std::size_t>(n)];
    if (k < 0) {
      k = static_cast<std::int32_t>(FNodes.size());
      FNodes.push_back(nodes[static_cast<std::size_t>(n)]);
    }
    return k;
  };
  FEdges.reserve(segments.size() * static_cast<std::size_t>(passes));
  for (const NodeSegment& s : segments) FEdges.push_back({node(s.from), node(s.to), false});
  // Every pass of a segment after the first comes after all first passes, at every node: the walk
  // goes on along new segments and comes back over the later passes, rather than sewing each
  // segment back and forth where it stands.
  for (int pass = 1; pass < passes; ++pass)
    for (std::size_t k = 0; k < segments.size(); ++k) FEdges.push_back(FEdges[k]);

  FDegree.assign(FNodes.size(), 0);
  for (const Edge& e : FEdges) {
    ++FDegree[static_cast<std::size_t>(e.a)];
    ++FDegree[static_cast<std::size_t>(e.b)];
  }
  DisjointSets parts(FNodes.size());
  for (std::size_t k = 0; k < segments.size(); ++k) parts.Join(FEdges[k].a, FEdges[k].b);
  FPart = parts.Parts(FPartCount);
  std::vector<std::int64_t> oddNodes(static_cast<std::size_t>(FPartCount), 0);
  for (std::size_t n = 0; n < FNodes.size(); ++n)
    if (FDegree[n] % 2 != 0) ++oddNodes[static_cast<std::size_t>(FPart[n])];
  FOpen.assign(static_cast<std::size_t>(FPartCount), 0);
  for (std::size_t part = 0; part < oddNodes.size(); ++part) {
    FOpen[part] = oddNodes[part] > 0;
    FLineCount += oddNodes[part] > 0 ? oddNodes[part] / 2 : 1;
  }
}

void LegTrails::Sew(NeedlePath& path) {
  FNodePoints.resize(FNodes.size());
  for (std::size_t n = 0; n < FNodes.size(); ++n) FNodePoints[n] = path.PointOf(FNodes[n]);
  PairOddNodes();
  BuildAdjacency();
  // A closed part may start anywhere, an open one at an odd node only.
  std::vector<TPoint> points;
  std::vector<std::int32_t> groups;
  std::vector<std::int32_t> siteNode;
  for (std::size_t n = 0; n < FNodes.size(); ++n) {
    const std::int32_t part = FPart[n];
    if (FOpen[static_cast<std::size_t>(part)] && FDegree[n] % 2 == 0) continue;
    points.push_back(FNodePoints[n]);
    groups.push_back(part);
    siteNode.push_back(static_cast<std::int32_t>(n));
  }
  NearestSites sites(points, groups, FPartCount);
  while (const std::optional<std::int32_t> site = sites.Nearest(path.Needle())) {
    const std::int32_t start = siteNode[static_cast<std::size_t>(*site)];
    const std::int32_t part = FPart[static_cast<std::size_t>(start)];
    sites.RemoveGroup(part);
    SewPart(path, start, FOpen[static_cast<std::size_t>(part)] != 0);
  }
}

// Greedy: each odd node, in turn, with the nearest odd node of its part left. The jump between
// the end of one line and the start of the next is then short.
void LegTrails::PairOddNodes() {
  std::vector<std::vector<std::int32_t>> odd(static_cast<std::size_t>(FPartCount));
  for (std::size_t n = 0; n < FNodes.size(); ++n)
    if (FDegree[n] % 2 != 0) odd[static_cast<std::size_t>(FPart[n])].push_back(static_cast<std::int32_t>(n));
  for (const std::vector<std::int32_t>& nodes : odd) {
    if (nodes.size() == 2) FEdges.push_back({nodes[0], nodes[1], true});
    if (nodes.size() <= 2) continue;
    std::vector<TPoint> points;
    std::vector<std::int32_t> groups;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      points.push_back(FNodePoints[static_cast<std::size_t>(nodes[k])]);
      groups.push_back(static_cast<std::int32_t>(k));
    }
    NearestSites left(points, groups, static_cast<std::int32_t>(nodes.size()));
    std::vector<std::uint8_t> paired(nodes.size(), 0);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      if (paired[k]) continue;
      left.RemoveGroup(static_cast<std::int32_t>(k));
      const auto mate = static_cast<std::size_t>(*left.Nearest(points[k]));
      left.RemoveGroup(static_cast<std::int32_t>(mate));
      paired[k] = paired[mate] = 1;
      FEdges.push_back({nodes[k], nodes[mate], true});
    }
  }
}

void LegTrails::BuildAdjacency() {
  FAdjacencyStart.assign(FNodes.size() + 1, 0);
  for (const Edge& e : FEdges) {
    ++FAdjacencyStart[static_cast<std::size_t>(e.a) + 1];
    ++FAdjacencyStart[static_cast<std::size_t>(e.b) + 1];
  }
  for (std::size_t n = 1; n < FAdjacencyStart.size(); ++n) FAdjacencyStart[n] += FAdjacencyStart[n - 1];
  FNextEdge.assign(FAdjacencyStart.begin(), FAdjacencyStart.end() - 1);
  FAdjacency.resize(2 * FEdges.size());
  for (std::size_t k = 0; k < FEdges.size(); ++k) {
    FAdjacency[static_cast<std::size_t>(FNextEdge[static_cast<std::size_t>(FEdges[k].a)]++)] =
        static_cast<std::int32_t>(k);
    FAdjacency[static_cast<std::size_t>(FNextEdge[static_cast<std::size_t>(FEdges[k].b)]++)] =
        static_cast<std::int32_t>(k);
  }
  FNextEdge.assign(FAdjacencyStart.begin(), FAdjacencyStart.end() - 1);
  FUsed.assign(FEdges.size(), 0);
}

// Hierholzer's walk with an explicit stack: `circuit` runs from `start` over every edge of its
// part back to `start`.
void LegTrails::Circuit(std::int32_t start, std::vector<Step>& circuit) {
  circuit.clear();
  FStack.assign(1, {start, -1});
  while (!FStack.empty()) {
    const std::int32_t v = FStack.back().node;
    std::int32_t& next = FNextEdge[static_cast<std::size_t>(v)];
    const std::int32_t end = FAdjacencyStart[static_cast<std::size_t>(v) + 1];
    while (next < end && FUsed[static_cast<std::size_t>(FAdjacency[static_cast<std::size_t>(next)])]) ++next;
    if (next == end) {
      circuit.push_back(FStack.back());
      FStack.pop_back();
      continue;
    }
    const std::int32_t edge = FAdjacency[static_cast<std::size_t>(next++)];
    FUsed[static_cast<std::size_t>(edge)] = 1;
    const Edge& e = FEdges[static_cast<std::size_t>(edge)];
    FStack.push_back({e.a == v ? e.b : e.a, edge});
  }
  // Popped last to first; each step's edge joins it to the step before it once reversed.
  std::reverse(circuit.begin(), circuit.end());
}

// An open part's circuit is cut at its travel edges: it is turned to begin just after the travel
// edge at `start`, each other travel edge becomes a jump, and the last one is left out.
void LegTrails::SewPart(NeedlePath& path, std::int32_t start, bool open) {
  Circuit(start, FCircuit);
  const auto m = static_cast<std::int32_t>(FCircuit.size()) - 1;
  path.Enter(FNodes[static_cast<std::size_t>(start)]);
  const auto go = [&](std::int32_t node, std::int32_t edge) {
    if (FEdges[static_cast<std::size_t>(edge)].travel) {
      path.Enter(FNodes[static_cast<std::size_t>(node)]);
    } else {
      path.StitchToPoint(FNodePoints[static_cast<std::size_t>(node)]);
    }
  };
  if (!open) {
    for (std::int32_t k = 1; k <= m; ++k)
      go(FCircuit[static_cast<std::size_t>(k)].node, FCircuit[static_cast<std::size_t>(k)].edge);
    return;
  }
  std::int32_t t = 1;
  while (!(FEdges[static_cast<std::size_t>(FCircuit[static_cast<std::size_t>(t)].edge)].travel &&
           (FCircuit[static_cast<std::size_t>(t)].node == start ||
            FCircuit[static_cast<std::size_t>(t) - 1].node == start)))
    ++t;
  const auto at = [&](std::int32_t k) -> const Step& { return FCircuit[static_cast<std::size_t>(k)]; };
  if (at(t).node == start) {
    // Forwards from position t round to t; the travel edge into t comes last.
    for (std::int32_t k = t + 1; k <= m; ++k) go(at(k).node, at(k).edge);
    for (std::int32_t k = 1; k < t; ++k) go(at(k).node, at(k).edge);
  } else {
    // Backwards from position t - 1 round to t - 1; the step from k to k - 1 takes edge k.
    for (std::int32_t k = t - 1; k >= 1; --k) go(at(k - 1).node, at(k).edge);
    for (std::int32_t k = m; k > t; --k) go(at(k - 1).node, at(k).edge);
  }
}

}  // namespace moraveen
