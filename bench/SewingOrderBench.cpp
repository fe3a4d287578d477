// The travel order on chart-like designs: 200 x 150 cells in 15 colours, regions grown around
// random seeds with 8 % of the cells noise (another colour or empty), at the default settings.
// Each run converts to PES in memory as the Convert command does; the counters give the jumps,
// their length in mm, the fewest jumps any order needs (one into each edge-connected region of
// each colour), and the goal: that minimum plus a fifth of the plain conversion's other jumps.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "output/WriteEmbFile.h"
#include "report/SewingReport.h"
#include "settings/uTargetCore.h"
#include "stitches/BuildEmbPattern.h"
#include "stitches/Interfaces.h"
#include "support/ChartDesign.h"

namespace {

using namespace moraveen;

const test::ChartDesign& Chart(std::uint32_t seed) {
  static const test::ChartDesign charts[] = {test::MakeChartDesign(200, 150, 15, 160, 0.08, 1),
                                             test::MakeChartDesign(200, 150, 15, 160, 0.08, 2),
                                             test::MakeChartDesign(200, 150, 10, 60, 0.03, 3)};
  return charts[seed];
}

struct Jumps {
  double count = 0;
  double mm = 0;
};

Jumps JumpsOf(const test::ChartDesign& chart, const TTargetSettings& settings, const SewingOptions& sewing) {
  EmbPattern pattern;
  BuildEmbPattern(pattern, "chart.pes", chart.design, chart.colorList, settings, sewing);
  Jumps jumps;
  double x = 0;
  double y = 0;
  for (std::int32_t i = 0; i < pattern.size(); ++i) {
    if (pattern.getData(i) == JUMP) {
      ++jumps.count;
      jumps.mm += std::hypot(pattern.getX(i) - x, pattern.getY(i) - y) / 10;
    }
    x = pattern.getX(i);
    y = pattern.getY(i);
  }
  return jumps;
}

void BM_ChartConversion(benchmark::State& state) {
  const test::ChartDesign& chart = Chart(static_cast<std::uint32_t>(state.range(0)));
  const SewingOptions sewing{.optimizeOrder = state.range(1) != 0};
  TTargetSettings settings;  // rectangles
  settings.SetWidthOfCrosses(3.0f);
  settings.SetHeightOfCrosses(3.0f);
  settings.SetThreadThik(0.3f);
  for (auto _ : state) {
    auto bytes = EncodeEmbFile("chart.pes", chart.design, chart.colorList, settings, nullptr, sewing);
    benchmark::DoNotOptimize(bytes);
  }
  const Jumps jumps = JumpsOf(chart, settings, sewing);
  const Jumps plain = JumpsOf(chart, settings, {});
  const auto minimum = static_cast<double>(test::EdgeConnectedRegions(chart.design));
  state.counters["jumps"] = jumps.count;
  state.counters["jumpMm"] = jumps.mm;
  state.counters["minimum"] = minimum;
  state.counters["goal"] = minimum + 0.2 * (plain.count - minimum);
}
BENCHMARK(BM_ChartConversion)
    ->ArgNames({"chart", "optimize"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Each stitch style on the first chart, 3 mm crosses, converted to PES and reported as the sewing
// report does: its time beside the settings' own cross (style 0), and what the cloth will show.
void BM_ChartStyle(benchmark::State& state) {
  const test::ChartDesign& chart = Chart(0);
  TTargetSettings settings;
  settings.SetWidthOfCrosses(3.0f);
  settings.SetHeightOfCrosses(3.0f);
  settings.SetThreadThik(0.3f);
  settings.SetStitchLikeCross(true);
  SewingOptions sewing;
  sewing.style = kStitchStyleNames[static_cast<std::size_t>(state.range(0))].style;
  sewing.trimJumpsMm = 3.0;
  for (auto _ : state) {
    auto bytes = EncodeEmbFile("chart.pes", chart.design, chart.colorList, settings, nullptr, sewing);
    benchmark::DoNotOptimize(bytes);
  }
  const SewingReport report = MakeSewingReport(chart.design, chart.colorList, settings, ".pes", {}, sewing);
  state.SetLabel(std::string(NameOf(sewing.style)));
  state.counters["jumps"] = static_cast<double>(report.jumps);
  state.counters["trims"] = static_cast<double>(report.trims);
  state.counters["under1mm"] = static_cast<double>(report.figures->stitchesUnder1mm);
  state.counters["passesMin"] = report.figures->passesMin.value_or(0);
  state.counters["passesMax"] = report.figures->passesMax.value_or(0);
  state.counters["topLeg"] = report.figures->topLegShare.value_or(0);
  double metres = 0;
  for (const SewingStop& stop : report.stops) metres += stop.lengthM;
  state.counters["threadM"] = metres;
}
BENCHMARK(BM_ChartStyle)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
