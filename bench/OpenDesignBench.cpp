// Opening a large design the way the window does: library folders, reading, preview, colour
// table, counting and the colour list. 1000 x 1000 cells, 60 colours, back and quarter stitches.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "design/DesignReader.h"
#include "open/OpenDesign.h"
#include "pictures/Preview.h"
#include "pictures/SymbolGlyphs.h"
#include "support/DesignFileBuilder.h"

namespace {

using moraveen::test::DesignFileBuilder;

// With 1000 x 1000 cells, the design keeps six of every seven cells filled (about 857,000), and
// all 60 colours appear in the cells, the quarter grid and the back stitches.
constexpr int kSide = 1000;
constexpr int kColours = 60;

// Glyphs need the font database; the application object lives until the process ends.
void EnsureGuiApplication() {
  // Returns at once when an application object already exists, so the several benchmarks that call
  // this share one object, as Qt allows only one per process.
  if (QGuiApplication::instance() != nullptr) return;
  // The offscreen platform lets the benchmark run without a display; a platform already named in
  // the environment is left as it is.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // argc and argv are static because QGuiApplication requires them to stay valid for its whole
  // life.
  static int argc = 1;
  static char name[] = "moraveen_bench";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

// A design file and a library with the default symbol set and the design's palette, on disk.
struct LargeDesignOnDisk {
  // The root is one fixed folder under the system temporary directory; root is declared first so
  // that folders and design, built from it, see it set in declaration order.
  std::filesystem::path root = std::filesystem::temp_directory_path() / "moraveen-bench-open";
  moraveen::LibraryFolders folders{root / "Palettes", root / "Characters"};
  std::filesystem::path design = root / "large.xkvp";

  LargeDesignOnDisk() {
    std::filesystem::create_directories(folders.palettes);
    std::filesystem::create_directories(folders.characters);

    // Three header lines, then one code per line from 33 to 92, one symbol for each of the 60
    // colours.
    std::ofstream symbols(folders.characters / "standard.chr", std::ios::binary);
    symbols << "Standard Art Symbole\r\nStandard Art Symbole\r\nSans,0,0\r\n";
    for (int code = 33; code < 33 + kColours; ++code) symbols << code << "\r\n";

    // Two header lines, then 200 comma-separated colour lines whose last field runs through 0 to
    // 59 over and over.
    std::ofstream palette(folders.palettes / "bench.ctb", std::ios::binary);
    palette << "###Bench\r\nx\r\n";
    for (int i = 0; i < 200; ++i)
      palette << "Colour" << i << "," << i << "," << i << ",80," << (255 - i) << "," << i % kColours
              << "\r\n";

    DesignFileBuilder builder;
    builder.Version(6).PaletteName("Bench").CharsName("Standard Symbole").Size(kSide, kSide);
    for (int i = 0; i < kColours; ++i)
      builder.Color("c" + std::to_string(i), std::to_string(i), 0x030507u * static_cast<unsigned>(i + 1), i);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // Cells on every seventh diagonal ((x + y) % 7 == 0) stay empty; the rest take colour (31x
        // + 17y) % 60, e.g. cell (1, 2) gets 65 % 60 = 5.
        if ((x + y) % 7 != 0) builder.Cell(x, y, static_cast<std::int16_t>((x * 31 + y * 17) % kColours));
      }
    }
    // Quarter coordinates run to twice the side, matching the quarter grid's four slots per cell;
    // every third point on the diagonal gets one, 667 in all.
    for (int y = 0; y < 2 * kSide; y += 3) builder.QuarterCell(y, y, static_cast<std::int16_t>(y % kColours));
    // Each back stitch goes 4 right and 2 down from (i % 1990, i / 2), so the ends stay below 1994
    // across and 1002 down.
    for (int i = 0; i < 2000; ++i)
      builder.BackStitch(i % 1990, i / 2, i % 1990 + 4, i / 2 + 2,
                         0x030507u * static_cast<unsigned>(i % kColours + 1));
    builder.WriteTo(design);
  }
  // Removes the whole folder tree, so the design file and both library files go with it.
  ~LargeDesignOnDisk() { std::filesystem::remove_all(root); }
};

void OpenLargeDesign(benchmark::State& state) {
  EnsureGuiApplication();
  // The files are written before the timed loop, so only the opening itself is measured.
  const LargeDesignOnDisk disk;
  moraveen::QtPreviewPictures pictures;
  moraveen::DesignSession session(disk.folders, &pictures, moraveen::QtGlyphRenderer());
  for (auto _ : state) {
    // Each iteration reopens the same file in the same session.
    session.OpenDesignFile(disk.design.string(), "");
    benchmark::DoNotOptimize(session.ColorSymbolList()->data());
  }
  // Counts the colour-list rows left by the last opening.
  state.counters["rows"] = static_cast<double>(session.ColorSymbolList()->size());
}
BENCHMARK(OpenLargeDesign)->Unit(benchmark::kMillisecond);

void RenderLargePreview(benchmark::State& state) {
  const LargeDesignOnDisk disk;
  // Opened once outside the loop, with no preview pictures and an empty glyph renderer, so only
  // RenderPreview is timed.
  moraveen::DesignSession session(disk.folders, nullptr, {});
  session.OpenDesignFile(disk.design.string(), "");
  for (auto _ : state) {
    const QImage preview = moraveen::RenderPreview(*session.CurrentDesignFile());
    benchmark::DoNotOptimize(preview.constBits());
  }
}
BENCHMARK(RenderLargePreview)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// 10,000 back stitches, long and short, in many colours, over a 500 x 500-cell design.
void RenderBackStitchPreview(benchmark::State& state) {
  DesignFileBuilder builder;
  builder.Version(6).Size(500, 500).Color("c", "1", 0x102030, 0);
  for (int i = 0; i < 10000; ++i) {
    // Every tenth stitch is 999 long and the rest 2; the modulo folds ends past 1000 back towards
    // 0, e.g. i = 10 runs from (10, 70) to (1009 % 1000, 1069 % 1000) = (9, 69).
    const int length = i % 10 == 0 ? 999 : 2;
    // One stitch in a hundred (i = 1, 101, ...) takes this path instead, 100 in all.
    if (i % 100 == 1) {
      builder.BackStitch(-1000000000, i, 1000000000, 2 * i, 0x010203u);  // far beyond the picture
      continue;
    }
    builder.BackStitch(i % 1000, (i * 7) % 1000, (i % 1000 + length) % 1000, (i * 7 + length) % 1000,
                       0x010203u * static_cast<unsigned>(i % 80));
  }
  moraveen::xkvFile file;
  moraveen::TStitch document{moraveen::LibraryFolders{}};
  const std::vector<std::uint8_t> bytes = builder.Build();
  // Read once outside the loop from the built bytes, so only the rendering is timed.
  moraveen::ReadDesignData(file, document, bytes, "back.xkv");
  for (auto _ : state) {
    const QImage preview = moraveen::RenderPreview(file);
    benchmark::DoNotOptimize(preview.constBits());
  }
}
BENCHMARK(RenderBackStitchPreview)->Unit(benchmark::kMillisecond);

}  // namespace
