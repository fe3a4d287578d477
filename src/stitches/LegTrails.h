#pragma once

// Sewing a set of segments of the half-cell grid, each the same number of times, in as few
// continuous lines as the graph allows: a connected part whose nodes all have even degree is one
// closed line; one with k odd nodes needs k/2 lines, which start and end at those nodes. The
// parts are sewn nearest-next, each line entered by a jump.

#include <cstdint>
#include <vector>

#include "design/UTypes.h"
#include "stitches/StitchGraph.h"

namespace moraveen {

// A segment between two numbered nodes, sewn as one stitch.
struct NodeSegment {
  std::int32_t from;
  std::int32_t to;
};

class LegTrails {
 public:
  // Every segment is to be sewn `passes` times; no segment appears twice. Node k of the segments
  // is half-grid node nodes[k]; `nodes` may hold nodes that no segment reaches.
  LegTrails(const std::vector<NodeSegment>& segments, const std::vector<TPoint>& nodes, int passes);

  // The lines Sew makes, so that one of two ways to split the work can be picked before sewing.
  std::int64_t LineCount() const { return FLineCount; }
  void Sew(NeedlePath& path);

 private:
  struct Edge {
    std::int32_t a, b;
    bool travel;  // no stitch: joins the end of one line to the start of the next
  };
  struct Step {
    std::int32_t node;
    std::int32_t edge;  // the edge that leads to `node`; -1 for the start
  };

  void PairOddNodes();
  void BuildAdjacency();
  void Circuit(std::int32_t start, std::vector<Step>& circuit);
  void SewPart(NeedlePath& path, std::int32_t start, bool open);

  std::vector<TPoint> FNodes;       // half-grid nodes, numbered in the order the segments reach them
  std::vector<TPoint> FNodePoints;  // the same in pattern units
  std::vector<Edge> FEdges;
  std::vector<std::int32_t> FPart;    // by node
  std::vector<std::int32_t> FDegree;  // by node, sewn edges only
  std::int32_t FPartCount = 0;
  std::vector<std::uint8_t> FOpen;  // by part: has odd nodes
  std::int64_t FLineCount = 0;
  std::vector<std::int32_t> FAdjacencyStart;  // by node, into FAdjacency
  std::vector<std::int32_t> FAdjacency;       // edge numbers, in edge order at every node
  std::vector<std::int32_t> FNextEdge;        // by node: the first edge not yet known used
  std::vector<std::uint8_t> FUsed;            // by edge
  std::vector<Step> FStack;
  std::vector<Step> FCircuit;
};

}  // namespace moraveen
