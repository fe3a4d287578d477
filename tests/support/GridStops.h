#pragma once

// An embroidery file read back onto the chart's half-cell grid: the records of every format,
// whatever its unit, origin and direction of y, as needle holes on a grid with a node every
// `nodeMm` millimetres, stop by stop. Tests that check where stitches land read files this way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/FormatTable.h"
#include "report/WrittenStitches.h"

namespace moraveen::test {

using Node = std::pair<int, int>;  // half-cell grid indices
using Segment = std::pair<Node, Node>;

inline Segment SegmentOf(Node a, Node b) { return a < b ? Segment{a, b} : Segment{b, a}; }

struct Hole {
  double x = 0;  // in nodes, not rounded
  double y = 0;
};

struct GridStop {
  std::vector<std::pair<Node, Node>> stitches;  // sewn, in order: thread from one hole to the next
  std::vector<std::vector<Node>> runs;          // the holes between moves, each on its nearest node
  std::vector<std::vector<Hole>> holes;         // the same holes where they are
};

// The stops of `bytes` (a file of `format`), with the top-left needle hole put on node `first`.
inline std::vector<GridStop> ReadGridStops(const EmbFormat& format, const std::vector<std::uint8_t>& bytes,
                                           double nodeMm, Node first) {
  std::vector<StitchRecord> records;
  const StitchReader reader = StitchReaderFor(std::string(format.extension));
  const double unitsPerMm = reader(bytes, [&](const StitchRecord& r) { records.push_back(r); }).unitsPerMm;
  const bool pcs = format.extension == ".pcs";
  // PCS counts y upwards from the hoop's bottom edge; the others downwards, like the chart.
  const int ySign = pcs ? -1 : 1;
  double minX = 1e300, minY = 1e300;
  for (const StitchRecord& r : records) {
    if (r.command != StitchCommand::Stitch) continue;
    minX = std::min(minX, static_cast<double>(r.x) / unitsPerMm);
    minY = std::min(minY, ySign * static_cast<double>(r.y) / unitsPerMm);
  }
  std::vector<GridStop> stops(1);
  std::optional<Node> previous;  // the last needle hole, while the thread runs on from it
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StitchRecord& r = records[i];
    if (r.command == StitchCommand::ColorChange) stops.emplace_back();
    if (r.command != StitchCommand::Stitch) {
      previous.reset();
      continue;
    }
    // PCS sews the point of a colour change again in the next colour: a single hole.
    if (pcs && i > 0 && records[i - 1].command == StitchCommand::ColorChange) continue;
    const Hole hole{(static_cast<double>(r.x) / unitsPerMm - minX) / nodeMm + first.first,
                    (ySign * static_cast<double>(r.y) / unitsPerMm - minY) / nodeMm + first.second};
    const Node node{static_cast<int>(std::lround(hole.x)), static_cast<int>(std::lround(hole.y))};
    GridStop& stop = stops.back();
    if (!previous) {
      stop.runs.emplace_back();
      stop.holes.emplace_back();
    }
    if (previous && *previous != node) stop.stitches.push_back({*previous, node});
    if (stop.runs.back().empty() || stop.runs.back().back() != node) stop.runs.back().push_back(node);
    stop.holes.back().push_back(hole);
    previous = node;
  }
  std::erase_if(stops, [](const GridStop& stop) { return stop.runs.empty(); });
  return stops;
}

}  // namespace moraveen::test
