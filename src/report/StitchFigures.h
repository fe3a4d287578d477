#pragma once

// What the cloth will show, measured on the stitches of a conversion: every sewn stitch sorted by
// what it is, the passes each leg of the chart gets, which leg ends up on top, and stitch lengths.

#include <cstdint>
#include <optional>
#include <vector>

#include "stitches/SewingOptions.h"

namespace moraveen {

class EmbPattern;
class TTargetSettings;
class xkvFile;

// Sewn stitches (thread from one needle hole to another) by what they are. A stitch back into the
// hole the needle left lays no thread and is none.
struct StitchKinds {
  std::int64_t legs = 0;    // on a leg of the chart's crosses or quarters (a pass of a rectangle fill)
  std::int64_t travel = 0;  // anywhere else: thread across the fabric the chart does not show
  std::int64_t edge = 0;    // along a cell's edge
  std::int64_t back = 0;    // on a back stitch or a stitch of a rhode
  std::int64_t lock = 0;    // tie-ins and tie-offs
  std::int64_t knot = 0;    // the tiny stitches of a French knot
};

struct StitchFigures {
  StitchKinds kinds;
  // Passes of the least and the most sewn leg; none where the chart has no legs.
  std::optional<std::int32_t> passesMin;
  std::optional<std::int32_t> passesMax;
  // Of the cells with a top and a bottom leg, the share whose top leg was finished last.
  std::optional<double> topLegShare;
  // Over the sewn stitches but lock and knot stitches.
  std::optional<double> shortestStitchMm;
  std::optional<double> longestStitchMm;
  std::int64_t stitchesUnder1mm = 0;
};

// The chart's stitches a colour stop sews.
struct ChartStitches {
  std::int64_t full = 0;     // full crosses
  std::int64_t quarter = 0;  // quarter cells (two make a half stitch, three a three-quarter one)
  std::int64_t knot = 0;     // French knots
  std::int64_t rhode = 0;    // straight stitches of rhodes
  std::int64_t back = 0;     // back stitches
  // A thread that serves nothing but quarters, knots and rhodes.
  bool PartialOnly() const { return full == 0 && back == 0 && (quarter > 0 || knot > 0 || rhode > 0); }
};

struct PatternFigures {
  std::vector<StitchFigures> blocks;  // one per colour block, in sewing order
  StitchFigures total;
  std::vector<ChartStitches> chart;  // one per colour block
  ChartStitches chartTotal;
};

// Measures `pattern`, built from `design` with these settings and sewing options.
PatternFigures MeasureStitches(const EmbPattern& pattern, const xkvFile& design,
                               const TTargetSettings& settings, const SewingOptions& sewing);

}  // namespace moraveen
