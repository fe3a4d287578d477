#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "formats/FormatTable.h"
#include "hoops/HoopConversion.h"
#include "hoops/SplitPlan.h"
#include "output/WriteEmbFile.h"
#include "support/EmbroideryDecoders.h"
#include "support/InMemoryDesign.h"
#include "support/SavedFiles.h"
#include "support/TempFolder.h"

namespace moraveen {
namespace {

using test::ColorListOf;
using test::DesignCell;
using test::InMemoryDesign;

const std::vector<TAlphaColor> kColors{0xC00000, 0x00A000, 0x0000C0};

// 20 x 12 cells, most of them stitched in one of three colours, the same every run.
std::vector<DesignCell> ChartCells(std::int32_t width, std::int32_t height) {
  std::mt19937 random(7);
  std::vector<DesignCell> cells;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const auto pick = static_cast<std::int16_t>(random() % 4);
      if (pick < 3) cells.push_back({x, y, pick});
    }
  }
  return cells;
}

// The design cut to `part` by hand: the conversion of this is what a part must hold.
xkvFile CroppedByHand(const std::vector<DesignCell>& cells, const CellRect& part,
                      const std::vector<TBackStitch>& backStitches = {}) {
  std::vector<DesignCell> inside;
  for (const DesignCell& c : cells) {
    if (c.x >= part.x0 && c.x < part.x1 && c.y >= part.y0 && c.y < part.y1)
      inside.push_back({c.x - part.x0, c.y - part.y0, c.number});
  }
  return InMemoryDesign(part.width(), part.height(), kColors, inside, backStitches);
}

std::vector<std::uint8_t> Converted(const std::string& fileName, const xkvFile& design,
                                    const TTargetSettings& settings) {
  return *EncodeEmbFile(fileName, design, ColorListOf(kColors), settings);
}

std::vector<HoopedFile> ForHoop(const std::string& fileName, const xkvFile& design,
                                const TTargetSettings& settings, const HoopOptions& options) {
  return *EncodeForHoop(fileName, design, ColorListOf(kColors), {settings, {}, options});
}

TEST(HoopConversion, WholeDesignReportsItsSizeAndFit) {
  const auto cells = ChartCells(20, 12);
  const xkvFile design = InMemoryDesign(20, 12, kColors, cells);
  const TTargetSettings settings = DefaultTargetSettings();
  struct Case {
    Hoop hoop;
    bool fits;
  };
  for (const Case& c : {Case{{130, 180}, true}, Case{{36, 60.6}, true}, Case{{30, 30}, false}}) {
    const auto files = ForHoop("out/rose.pes", design, settings, {c.hoop, false, false, true});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].fileName, "out/rose.pes");
    // 19 cells of 3 mm and the passes of the last: 10 of them, 0.4 mm apart (0.3 mm as a float is a
    // hair above 0.3, so the spacing rounds up to 4 tenths and 3 / 0.3 truncates to 9 passes).
    EXPECT_DOUBLE_EQ(files[0].WidthMm(), 60.6);
    EXPECT_DOUBLE_EQ(files[0].HeightMm(), 36);
    EXPECT_EQ(files[0].fit.hoop, c.hoop);
    EXPECT_EQ(files[0].fit.fits, c.fits) << HoopText(c.hoop);
    EXPECT_FALSE(files[0].fit.rotated);
    // Fit or not, the file is the plain conversion.
    EXPECT_EQ(files[0].bytes, Converted("out/rose.pes", design, settings));
  }
  const auto byDefault = ForHoop("rose.pec", design, settings, {});
  EXPECT_EQ(byDefault[0].fit.hoop, (Hoop{100, 100}));
  EXPECT_FALSE(EncodeForHoop("rose.svg", design, ColorListOf(kColors), {settings, {}, {}}).has_value());
}

TEST(HoopConversion, RotateTurnsADesignThatFitsOnlyTurned) {
  const auto cells = ChartCells(20, 12);
  const xkvFile design = InMemoryDesign(20, 12, kColors, cells);
  TTargetSettings settings = DefaultTargetSettings();
  settings.SetWidthOfCrosses(3);
  settings.SetHeightOfCrosses(2.5f);
  std::vector<DesignCell> turnedCells;
  for (const DesignCell& c : cells) turnedCells.push_back({12 - 1 - c.y, c.x, c.number});
  TTargetSettings turnedSettings = settings;
  turnedSettings.SetWidthOfCrosses(2.5f);
  turnedSettings.SetHeightOfCrosses(3);
  const xkvFile turned = InMemoryDesign(12, 20, kColors, turnedCells);

  const Hoop hoop{40, 60};  // 59.8 x 30 mm fits only turned
  const auto kept = ForHoop("rose.xxx", design, settings, {hoop, false, false, true});
  EXPECT_TRUE(kept[0].fit.fits);
  EXPECT_FALSE(kept[0].fit.rotated);
  EXPECT_EQ(kept[0].bytes, Converted("rose.xxx", design, settings));

  const auto rotated = ForHoop("rose.xxx", design, settings, {hoop, true, false, true});
  EXPECT_TRUE(rotated[0].fit.fits);
  EXPECT_TRUE(rotated[0].fit.rotated);
  EXPECT_LE(rotated[0].WidthMm(), 40);
  EXPECT_EQ(rotated[0].bytes, Converted("rose.xxx", turned, turnedSettings));

  // A design that fits as it is, or not at all, is never turned.
  for (const Hoop other : {Hoop{130, 180}, Hoop{20, 20}}) {
    EXPECT_FALSE(ForHoop("rose.xxx", design, settings, {other, true, false, true})[0].fit.rotated);
  }
}

struct SplitCase {
  Hoop hoop;
  std::vector<CellRect> parts;
};

// Without marks a part is the conversion of the design cut to its cells, in every format.
// The window encodes the pattern it sewed for its views (prepared by their report) when nothing
// changed since: the file must be the one a new conversion gives, for every format and option.
TEST(HoopConversion, APatternSewnBeforeGivesTheFileANewConversionGives) {
  const xkvFile design =
      InMemoryDesign(20, 12, kColors, ChartCells(20, 12), {{{2, 2}, {30, 14}, 0x000000, 0}});
  ConversionOptions rectangles{DefaultTargetSettings(), {}, {}};
  rectangles.settings.SetWriteBackStitches(true);
  rectangles.settings.SetThreadThik(0.5f);
  ConversionOptions crosses{DefaultTargetSettings(), {}, {}};
  crosses.settings.SetStitchLikeCross(true);
  crosses.sewing.style = StitchStyle::Cross;
  crosses.sewing.optimizeOrder = true;
  crosses.sewing.lockStitches = true;
  crosses.sewing.trimJumpsMm = 2;
  ConversionOptions turned = crosses;  // 60 x 36 mm: fits the hoop only turned, which is sewn anew
  turned.hoop = {Hoop{40, 70}, true, false, true};
  const std::pair<const char*, ConversionOptions> cases[] = {
      {"defaults", {}}, {"rectangles", rectangles}, {"crosses", crosses}, {"turned", turned}};
  for (const auto& [name, options] : cases) {
    for (const EmbFormat& format : EmbFormats()) {
      const std::string fileName = "chart" + std::string(format.extension);
      const auto sewn =
          BuildPatternFor(fileName, design, ColorListOf(kColors), options.settings, options.sewing);
      ASSERT_TRUE(EncodePatternFile(fileName, *sewn).has_value());  // prepares it, as a report does
      const auto fresh = *EncodeForHoop(fileName, design, ColorListOf(kColors), options);
      const auto reused =
          *EncodeForHoop(fileName, design, ColorListOf(kColors), options, Encoded::InMemory, sewn.get());
      ASSERT_EQ(reused.size(), 1u);
      EXPECT_EQ(reused[0].bytes, fresh[0].bytes) << name << " " << fileName;
      EXPECT_EQ(reused[0].fit.rotated, std::string(name) == "turned") << name << " " << fileName;
      EXPECT_EQ(fresh[0].fit.rotated, std::string(name) == "turned") << name << " " << fileName;
      EXPECT_EQ(reused[0].fit.fits, fresh[0].fit.fits) << name << " " << fileName;
    }
  }
}

TEST(HoopConversion, PartsWithoutMarksAreTheCroppedDesigns) {
  const auto cells = ChartCells(20, 12);
  const xkvFile design = InMemoryDesign(20, 12, kColors, cells);
  const TTargetSettings settings = DefaultTargetSettings();
  for (const SplitCase& c : {
           SplitCase{{100, 100}, {{0, 0, 20, 12}}},
           SplitCase{{35, 40}, {{0, 0, 10, 12}, {10, 0, 20, 12}}},
           SplitCase{{35, 20}, {{0, 0, 10, 6}, {10, 0, 20, 6}, {0, 6, 10, 12}, {10, 6, 20, 12}}},
       }) {
    for (const std::string& extension : SupportedExtensions()) {
      const auto files = ForHoop("out/chart" + extension, design, settings, {c.hoop, false, true, false});
      ASSERT_EQ(files.size(), c.parts.size()) << HoopText(c.hoop);
      const auto count = static_cast<std::int32_t>(c.parts.size());
      for (std::int32_t i = 0; i < count; ++i) {
        const HoopedFile& file = files[static_cast<std::size_t>(i)];
        const std::string name =
            "out/chart-" + std::to_string(i + 1) + "of" + std::to_string(count) + extension;
        EXPECT_EQ(file.fileName, name);
        ASSERT_TRUE(file.part.has_value());
        EXPECT_EQ(file.part->index, i + 1);
        EXPECT_EQ(file.part->count, count);
        EXPECT_EQ(file.part->cells, c.parts[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(file.fit.fits) << name;
        EXPECT_EQ(file.bytes, Converted(name, CroppedByHand(cells, file.part->cells), settings)) << name;
      }
    }
  }
}

// The stitched centres of the marks (every mark is across, to the middle, up, down) of an XXX
// part, moved to the whole design's coordinates.
std::set<std::pair<std::int64_t, std::int64_t>> MarkCentresOf(const HoopedFile& file, const CellMetrics& m) {
  const test::XxxFile decoded = test::DecodeXxxFile(file.bytes);
  std::vector<test::Decoded> stitches;
  for (const test::Decoded& d : decoded.stitches) {
    if (d.cmd == test::Cmd::ColorChange) break;
    if (d.cmd == test::Cmd::Stitch) stitches.push_back(d);
  }
  std::set<std::pair<std::int64_t, std::int64_t>> centres;
  for (std::size_t k = 2; k < stitches.size(); k += 5) {
    centres.insert({stitches[k].x + std::int64_t{file.part->cells.x0} * m.cw,
                    stitches[k].y + std::int64_t{file.part->cells.y0} * m.ch});
  }
  return centres;
}

TEST(HoopConversion, MarksOfNeighboursCoincideOutsideTheirCells) {
  const auto cells = ChartCells(20, 12);
  const xkvFile design = InMemoryDesign(20, 12, kColors, cells);
  const TTargetSettings settings = DefaultTargetSettings();
  const CellMetrics m = CellMetrics::From(settings);
  const auto files = ForHoop("chart.xxx", design, settings, {Hoop{40, 30}, false, true, true});
  ASSERT_EQ(files.size(), 4u);
  std::vector<std::set<std::pair<std::int64_t, std::int64_t>>> centres;
  for (std::size_t k = 0; k < files.size(); ++k) {
    const HoopedFile& file = files[k];
    EXPECT_TRUE(file.fit.fits);
    centres.push_back(MarkCentresOf(file, m));
    // Two marks on each of the part's two inner lines, all outside its cells.
    EXPECT_EQ(centres.back().size(), 4u);
    for (const auto& [x, y] : centres.back()) {
      const bool inside = x > file.part->cells.x0 * m.cw && x < file.part->cells.x1 * m.cw &&
                          y > file.part->cells.y0 * m.ch && y < file.part->cells.y1 * m.ch;
      EXPECT_FALSE(inside) << x << ", " << y;
    }
    // After the marks the part sews what it sews without them.
    const auto withMarks = test::DecodeXxxFile(file.bytes).stitches;
    const auto without =
        test::DecodeXxxFile(Converted(file.fileName, CroppedByHand(cells, file.part->cells), settings))
            .stitches;
    ASSERT_GT(withMarks.size(), without.size());
    EXPECT_EQ(std::vector(withMarks.end() - static_cast<std::ptrdiff_t>(without.size()) + 1, withMarks.end()),
              std::vector(without.begin() + 1, without.end()));
  }
  const auto shared = [&](std::size_t a, std::size_t b) {
    std::size_t count = 0;
    for (const auto& centre : centres[a]) count += centres[b].count(centre);
    return count;
  };
  EXPECT_EQ(shared(0, 1), 2u);  // left and right neighbours
  EXPECT_EQ(shared(2, 3), 2u);
  EXPECT_EQ(shared(0, 2), 2u);  // above and below
  EXPECT_EQ(shared(1, 3), 2u);
}

TEST(HoopConversion, ABackStitchAcrossAPartLineIsCutThere) {
  const auto cells = ChartCells(20, 12);
  // From the middle of cell (8, 3) to the middle of cell (13, 3): it crosses the line after cell 9.
  const TBackStitch across{{17, 7}, {27, 7}, 0x000000, 0};
  const xkvFile design = InMemoryDesign(20, 12, kColors, cells, {across});
  TTargetSettings settings = DefaultTargetSettings();
  settings.SetWriteBackStitches(true);
  const auto files = ForHoop("chart.pes", design, settings, {Hoop{35, 40}, false, true, false});
  ASSERT_EQ(files.size(), 2u);
  const TBackStitch left{{17, 7}, {20, 7}, 0x000000, 0};
  const TBackStitch right{{0, 7}, {7, 7}, 0x000000, 0};
  EXPECT_EQ(files[0].bytes,
            Converted(files[0].fileName, CroppedByHand(cells, {0, 0, 10, 12}, {left}), settings));
  EXPECT_EQ(files[1].bytes,
            Converted(files[1].fileName, CroppedByHand(cells, {10, 0, 20, 12}, {right}), settings));
}

// The sewing options apply to every part as they would to the cropped design.
TEST(HoopConversion, PartsAreSewnWithTheSewingOptions) {
  const auto cells = ChartCells(20, 12);
  const xkvFile design = InMemoryDesign(20, 12, kColors, cells);
  const TTargetSettings settings = DefaultTargetSettings();
  SewingOptions sewing;
  sewing.optimizeOrder = true;
  sewing.lockStitches = true;
  sewing.trimJumpsMm = 2;
  const auto files = *EncodeForHoop("chart.pes", design, ColorListOf(kColors),
                                    {settings, sewing, {Hoop{35, 20}, false, true, false}});
  ASSERT_EQ(files.size(), 4u);
  for (const HoopedFile& file : files) {
    EXPECT_EQ(file.bytes, *EncodeEmbFile(file.fileName, CroppedByHand(cells, file.part->cells),
                                         ColorListOf(kColors), settings, nullptr, sewing))
        << file.fileName;
  }
}

// Whether a design fits is known before it is encoded: a design too large for the format as a
// whole is still split into parts the format holds.
TEST(HoopConversion, ADesignTooLargeForTheFormatWholeIsSplitIntoPartsItHolds) {
  const auto cells = ChartCells(300, 20);
  const xkvFile design = InMemoryDesign(300, 20, kColors, cells);
  const TTargetSettings settings = DefaultTargetSettings();
  EXPECT_THROW(Converted("big.pcs", design, settings), Error) << "PCS counts its stitches in 16 bits";
  const auto parts = ForHoop("big.pcs", design, settings, {Hoop{100, 100}, false, true, true});
  ASSERT_GT(parts.size(), 1u);
  for (const HoopedFile& part : parts) {
    EXPECT_TRUE(part.fit.fits) << part.fileName;
    EXPECT_FALSE(part.bytes.empty()) << part.fileName;
  }
}

// Encoded beside the target, a file touches no target until it is saved, then is what the
// encoding in memory gives; one that is dropped leaves nothing behind.
TEST(HoopConversion, FilesEncodedBesideTheTargetAreSavedWhole) {
  const auto cells = ChartCells(20, 12);
  const xkvFile design = InMemoryDesign(20, 12, kColors, cells);
  const TTargetSettings settings = DefaultTargetSettings();
  for (const bool split : {false, true}) {
    test::TempFolder folder;
    const std::string target = PathToUtf8(folder / "rose.pes");
    const HoopOptions options{Hoop{40, 30}, false, split, true};
    const auto inMemory = *EncodeForHoop(target, design, ColorListOf(kColors), {settings, {}, options});
    {
      const auto dropped = *EncodeForHoop(target, design, ColorListOf(kColors), {settings, {}, options},
                                          Encoded::BesideTarget);
      EXPECT_TRUE(test::HasTemporaryFile(folder.path())) << "the files wait beside their targets";
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    const auto staged =
        *EncodeForHoop(target, design, ColorListOf(kColors), {settings, {}, options}, Encoded::BesideTarget);
    ASSERT_EQ(staged.size(), inMemory.size());
    for (const HoopedFile& file : staged) EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(file.fileName)));
    SaveHoopedFiles(staged);
    for (std::size_t i = 0; i < staged.size(); ++i) {
      EXPECT_EQ(test::ReadAllBytes(PathFromUtf8(staged[i].fileName)), inMemory[i].bytes)
          << staged[i].fileName;
    }
    EXPECT_FALSE(test::HasTemporaryFile(folder.path()));
  }
}

TEST(HoopConversion, PartFileNamesCountTheParts) {
  EXPECT_EQ(PartFileName("out/rose.pes", 1, 4), "out/rose-1of4.pes");
  EXPECT_EQ(PartFileName("a.b/rose", 2, 2), "a.b/rose-2of2");
  EXPECT_EQ(PartFileName("C:\\charts\\big.xxx", 12, 12), "C:\\charts\\big-12of12.xxx");
}

}  // namespace
}  // namespace moraveen
