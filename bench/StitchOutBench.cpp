// Drawing the stitch-out the Stitches view and `simulate` show: a 200 x 150-cell design, every cell
// stitched, in 8 colours of 25 x 25-cell blocks, converted with the default settings (3 x 3 mm
// cells, 0.3 mm thread, rectangle fill). At 4 px/mm the thread is 1.2 px wide and drawn in one pass;
// at 8 px/mm it is 2.4 px wide and shaded (two passes).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "design/xkvFile.h"
#include "pictures/StitchOut.h"
#include "settings/uTargetCore.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kColours = 8;
constexpr int kBlock = 25;

std::unique_ptr<moraveen::EmbPattern> BlockPattern() {
  moraveen::xkvFile design;
  design.width = kWidth;
  design.height = kHeight;
  design.Pixels = moraveen::CellGrid(kWidth, kHeight);
  std::vector<moraveen::TColorSymbols> colorList;
  for (int k = 0; k < kColours; ++k) {
    moraveen::TColorInfo info;
    info.matchColor = 0xFF000000u | static_cast<moraveen::TAlphaColor>(0x1F2F3F * (k + 1) & 0xFFFFFF);
    design.Colors.push_back(info);
    colorList.push_back({info.matchColor, static_cast<char16_t>(u'A' + k), nullptr});
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      design.Pixels.set(x, y, static_cast<std::int16_t>((x / kBlock * 3 + y / kBlock) % kColours));
    }
  }
  return moraveen::SewnPattern("bench.pes", design, colorList, moraveen::DefaultTargetSettings());
}

void BM_StitchOut(benchmark::State& state) {
  static const std::unique_ptr<moraveen::EmbPattern> pattern = BlockPattern();
  moraveen::StitchOutOptions options;
  options.scale = static_cast<double>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(moraveen::RenderStitchOut(*pattern, options));
  state.counters["points"] = pattern->size();
}

}  // namespace

BENCHMARK(BM_StitchOut)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
