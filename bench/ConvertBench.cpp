// Converting a large design the way the Convert command does: build the pattern with the default
// settings (3 x 3 mm cells, 0.3 mm thread, rectangle fill) and encode it in memory, for each format.
// 600 x 600 cells (PES also 200 x 200 and 800 x 800) in 12 colours laid out in 40 x 40 blocks, so every
// colour jumps between blocks; PCS counts its stitches in 16 bits, so it converts the top left 50 x 50
// cells.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Error.h"
#include "design/xkvFile.h"
#include "formats/EmbWriter.h"
#include "output/WriteEmbFile.h"
#include "report/SewingReport.h"
#include "settings/uTargetCore.h"
#include "stitches/BuildEmbPattern.h"
#include "stitches/Interfaces.h"
#include "stitches/SewingOptions.h"

namespace {

constexpr int kSide = 600;
constexpr int kPcsSide = 50;
constexpr int kColours = 12;
constexpr int kBlock = 40;

struct LargeDesign {
  moraveen::xkvFile design;
  std::vector<moraveen::TColorSymbols> colorList;
  moraveen::TTargetSettings settings;

  explicit LargeDesign(int side) {
    design.width = side;
    design.height = side;
    design.Pixels = moraveen::CellGrid(side, side);
    for (int k = 0; k < kColours; ++k) {
      moraveen::TColorInfo info;
      info.matchColor = 0xFF000000u | static_cast<moraveen::TAlphaColor>(0x10305 * (k * 19 + 7));
      design.Colors.push_back(info);
      colorList.push_back({info.matchColor, static_cast<char16_t>(u'A' + k), nullptr});
    }
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        design.Pixels.set(x, y, static_cast<std::int16_t>((x / kBlock + y / kBlock) % kColours));
      }
    }
    design.Title = "Bench";
    settings.SetWidthOfCrosses(3.0f);
    settings.SetHeightOfCrosses(3.0f);
    settings.SetThreadThik(0.3f);
  }
};

const LargeDesign& Design(const std::string& fileName) {
  static const LargeDesign large(kSide);
  static const LargeDesign pcs(kPcsSide);
  return fileName.ends_with(".pcs") ? pcs : large;
}

// Build and encode to PES, as WriteEmbFile does before it saves, at 200 x 200, 600 x 600 and 800 x 800
// cells. The largest passes the 16777195 bytes of stitch data PES holds: it is timed up to the
// refusal, which is its result.
void BM_ConvertPes(benchmark::State& state) {
  const LargeDesign large(static_cast<int>(state.range(0)));
  moraveen::ConversionSummary summary;
  std::size_t bytes = 0;
  bool refused = false;
  for (auto _ : state) {
    try {
      auto encoded =
          moraveen::EncodeEmbFile("bench.pes", large.design, large.colorList, large.settings, &summary);
      bytes = encoded->size();
      benchmark::DoNotOptimize(encoded->data());
    } catch (const moraveen::Error&) {
      refused = true;
    }
  }
  state.counters["stitches_M"] = static_cast<double>(summary.stitches) / 1e6;
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["refused"] = refused ? 1 : 0;
}

// Build and encode, as WriteEmbFile does before it saves.
void BM_Convert(benchmark::State& state, const std::string& fileName) {
  const LargeDesign& large = Design(fileName);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto encoded = moraveen::EncodeEmbFile(fileName, large.design, large.colorList, large.settings);
    bytes = encoded->size();
    benchmark::DoNotOptimize(encoded->data());
  }
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

// The sewing report: the same build and encoding, then the file read back and counted.
void BM_Report(benchmark::State& state, const std::string& extension) {
  const LargeDesign& large = Design(extension);
  std::int64_t stitches = 0;
  for (auto _ : state) {
    const moraveen::SewingReport report =
        moraveen::MakeSewingReport(large.design, large.colorList, large.settings, extension);
    stitches = report.stitches;
    benchmark::DoNotOptimize(report.stops.data());
  }
  state.counters["stitches_M"] = static_cast<double>(stitches) / 1e6;
}

// The writer alone, on a pattern built and normalised once.
void BM_Encode(benchmark::State& state, const std::string& fileName) {
  const LargeDesign& large = Design(fileName);
  moraveen::EmbPattern pattern;
  moraveen::BuildEmbPattern(pattern, fileName, large.design, large.colorList, large.settings);
  moraveen::NormalizeForWriter(pattern, *moraveen::CreateWriterForFile(fileName));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> encoded;
    moraveen::CreateWriterForFile(fileName)->Write(pattern, encoded);
    bytes = encoded.size();
    benchmark::DoNotOptimize(encoded.data());
  }
  state.counters["points_M"] = static_cast<double>(pattern.size()) / 1e6;
  // The pattern's flat arrays (x, y doubles and a command word per point) and the file.
  state.counters["pattern_MB"] = static_cast<double>(pattern.stitches.capacity()) * 8 / 1e6 +
                                 static_cast<double>(pattern.stitches.commandCapacity()) * 4 / 1e6;
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

// Each stitch style against the settings' own cross, 600 x 600 cells to PEC (PES holds too few runs
// of stitches for the jumps of the full-leg styles on this chart): building the pattern
// and encoding it, as Convert does. Arg: the style (0 the settings' cross, then cross, cross-hand,
// upright, double, half), each with its default of two passes.
void BM_ConvertStyle(benchmark::State& state) {
  static const LargeDesign large(kSide);
  moraveen::TTargetSettings settings = large.settings;
  settings.SetStitchLikeCross(true);
  moraveen::SewingOptions sewing;
  sewing.style = moraveen::kStitchStyleNames[static_cast<std::size_t>(state.range(0))].style;
  moraveen::ConversionSummary summary;
  for (auto _ : state) {
    auto encoded =
        moraveen::EncodeEmbFile("bench.pec", large.design, large.colorList, settings, &summary, sewing);
    benchmark::DoNotOptimize(encoded->data());
  }
  state.SetLabel(std::string(moraveen::NameOf(sewing.style)));
  state.counters["stitches_M"] = static_cast<double>(summary.stitches) / 1e6;
}

}  // namespace

BENCHMARK(BM_ConvertStyle)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertPes)->Arg(200)->Arg(600)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Convert, pec, std::string("bench.pec"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Convert, pcs, std::string("bench.pcs"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Convert, xxx, std::string("bench.xxx"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Report, pes, std::string(".pes"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Encode, pes, std::string("bench.pes"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Encode, pec, std::string("bench.pec"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Encode, pcs, std::string("bench.pcs"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Encode, xxx, std::string("bench.xxx"))->Unit(benchmark::kMillisecond)->Iterations(3);
