// Reading a large design: 1000 x 1000 cells, version 6 with the quarter grid (about 20 MB).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "design/DesignReader.h"
#include "design/TStitch.h"
#include "design/xkvFile.h"
#include "support/DesignFileBuilder.h"

namespace {

using moraveen::test::DesignFileBuilder;

constexpr int kSide = 1000;

// Built on the first call and kept for the process, so both benchmarks read the same bytes and
// neither times the building.
const std::vector<std::uint8_t>& LargeDesign() {
  static const std::vector<std::uint8_t> bytes = [] {
    DesignFileBuilder design;
    design.Version(6).Size(kSide, kSide);
    for (int i = 0; i < 20; ++i)
      design.Color("colour", std::to_string(i), 0x010101u * static_cast<unsigned>(i));
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // Cells on every seventh diagonal stay empty; the rest take (x * y) % 20, so row 0 and
        // column 0 are all colour 0.
        if ((x + y) % 7 != 0) design.Cell(x, y, static_cast<std::int16_t>((x * y) % 20));
      }
    }
    // One quarter cell at every fifth point of the doubled diagonal, 400 in all.
    for (int y = 0; y < 2 * kSide; y += 5) design.QuarterCell(y, y, 3);
    for (int i = 0; i < 1000; ++i) design.BackStitch(i, i, i + 2, i + 2, 0);
    return design.Build();
  }();
  return bytes;
}

void ReadFromMemory(benchmark::State& state) {
  const auto& bytes = LargeDesign();
  moraveen::TStitch document{moraveen::LibraryFolders{}};
  for (auto _ : state) {
    moraveen::xkvFile file;
    moraveen::ReadDesignData(file, document, bytes, "large.xkv");
    benchmark::DoNotOptimize(file.Pixels.cells().data());
  }
  // Reported bytes are the design's size times the iteration count, so the output shows reading
  // throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadFromMemory)->Unit(benchmark::kMillisecond);

void ReadFromFile(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "moraveen-bench-large.xkv";
  const auto& bytes = LargeDesign();
  // The file is written before the timed loop, so each iteration times opening and reading it from
  // disk; it is removed after the loop.
  if (std::FILE* f = std::fopen(path.string().c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  moraveen::TStitch document{moraveen::LibraryFolders{}};
  for (auto _ : state) {
    moraveen::xkvFile file;
    moraveen::ReadDesignFile(file, document, path.string());
    benchmark::DoNotOptimize(file.Pixels.cells().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  std::filesystem::remove(path);
}
BENCHMARK(ReadFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
