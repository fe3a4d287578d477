#include "hoops/HoopConversion.h"

#include <memory>
#include <utility>

#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "hoops/AlignmentMarks.h"
#include "hoops/SplitPlan.h"
#include "stitches/BuildEmbPattern.h"
#include "stitches/Interfaces.h"

namespace moraveen {

namespace {

// A list of one file; a braced list would copy the file's bytes.
std::vector<HoopedFile> OnlyFile(HoopedFile file) {
  std::vector<HoopedFile> files;
  files.push_back(std::move(file));
  return files;
}

// The same crosses turned: what was across is now down.
TTargetSettings TurnedSettings(const TTargetSettings& settings) {
  TTargetSettings turned = settings;
  turned.SetWidthOfCrosses(settings.HeightOfCrosses());
  turned.SetHeightOfCrosses(settings.WidthOfCrosses());
  return turned;
}

// What every file of one conversion shares.
struct Conversion {
  const std::vector<TColorSymbols>& colorList;
  const TTargetSettings& settings;
  const SewingOptions& sewing;
  const HoopOptions& options;
  Hoop hoop;
  Encoded encoded;
};

HoopedFile Encode(const std::string& fileName, EmbPattern& pattern, const Hoop& hoop, Encoded encoded) {
  HoopedFile file;
  file.fileName = fileName;
  if (encoded == Encoded::InMemory) {
    file.bytes = *EncodePatternFile(fileName, pattern, &file.summary);
  } else {
    file.staged = std::make_shared<StagedFile>(PathFromUtf8(fileName));
    EncodePatternInto(fileName, pattern, *file.staged, &file.summary);
    // Closed now: a split holds many files until the last is encoded.
    file.staged->Finish();
  }
  file.fit = {hoop, Fits(file.WidthMm(), file.HeightMm(), hoop), false};
  return file;
}

std::unique_ptr<EmbPattern> Build(const std::string& fileName, const xkvFile& design, const Conversion& c,
                                  const TTargetSettings& settings) {
  return BuildPatternFor(fileName, design, c.colorList, settings, c.sewing);
}

// The stitched size of a built pattern in millimetres: the extent of every point, which the
// writers do not change.
StitchedSize SizeOf(const EmbPattern& pattern) {
  if (pattern.size() == 0) return {};
  return {pattern.stitches.getWidth() / 10, pattern.stitches.getHeight() / 10};
}

// The whole design's pattern, turned when it fits only that way and turning was asked for; the
// fit is known before anything is encoded.
struct WholePattern {
  std::unique_ptr<EmbPattern> pattern;
  HoopFit fit;
};

WholePattern BuildWhole(const std::string& fileName, const xkvFile& design, const Conversion& c) {
  WholePattern whole{Build(fileName, design, c, c.settings), {c.hoop, false, false}};
  const StitchedSize size = SizeOf(*whole.pattern);
  whole.fit.fits = Fits(size.width, size.height, c.hoop);
  if (!c.options.rotate || FitsAsItIs(size.width, size.height, c.hoop) || !whole.fit.fits) return whole;
  auto turned = Build(fileName, TurnDesign(design), c, TurnedSettings(c.settings));
  const StitchedSize turnedSize = SizeOf(*turned);
  // A rectangle fill is not symmetric: keep the turn only when it really fits as it is.
  if (!FitsAsItIs(turnedSize.width, turnedSize.height, c.hoop)) return whole;
  return {std::move(turned), {c.hoop, true, true}};
}

HoopedFile EncodeWhole(const std::string& fileName, WholePattern whole, const Conversion& c) {
  HoopedFile file = Encode(fileName, *whole.pattern, c.hoop, c.encoded);
  file.fit = whole.fit;
  return file;
}

bool HasCells(const xkvFile& design) {
  for (std::int16_t cell : design.Pixels.cells()) {
    if (design.findColor(cell) != nullptr) return true;
  }
  return false;
}

std::vector<HoopedFile> EncodeParts(const std::string& fileName, const xkvFile& design, const Conversion& c) {
  const SplitPlan plan =
      PlanSplit(design.Pixels.width(), design.Pixels.height(), c.settings, c.hoop, c.options.marks);
  const auto columns = static_cast<std::int32_t>(plan.columnStarts.size());
  const auto rows = static_cast<std::int32_t>(plan.rowStarts.size());
  const auto backStitches = c.settings.WriteBackStitches()
                                ? DealBackStitches(design.BackStitches, plan.columnStarts, plan.rowStarts)
                                : std::vector<std::vector<TBackStitch>>(plan.parts.size());
  struct Cropped {
    std::size_t k;
    xkvFile design;
  };
  std::vector<Cropped> cropped;
  for (std::size_t k = 0; k < plan.parts.size(); ++k) {
    xkvFile part = CropDesign(design, plan.parts[k], backStitches[k]);
    // A part with nothing to sew is left out rather than written as an empty hooping.
    if (HasCells(part) || !part.BackStitches.empty()) cropped.push_back({k, std::move(part)});
  }
  const auto count = static_cast<std::int32_t>(cropped.size());
  const CellMetrics metrics = CellMetrics::From(c.settings);
  std::vector<HoopedFile> files;
  for (std::int32_t i = 0; i < count; ++i) {
    const auto k = static_cast<std::int32_t>(cropped[i].k);
    const CellRect& cells = plan.parts[cropped[i].k];
    const std::string partName = PartFileName(fileName, i + 1, count);
    auto pattern = Build(partName, cropped[i].design, c, c.settings);
    if (c.options.marks) {
      pattern = WithAlignmentMarks(
          std::move(pattern), MarkCentres(k % columns, k / columns, columns, rows, cells.width() * metrics.cw,
                                          cells.height() * metrics.ch));
    }
    HoopedFile file = Encode(partName, *pattern, c.hoop, c.encoded);
    file.part = PartOfSplit{i + 1, count, cells};
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace

std::optional<std::vector<HoopedFile>> EncodeForHoop(const std::string& fileName, const xkvFile& design,
                                                     const std::vector<TColorSymbols>& colorList,
                                                     const TTargetSettings& settings,
                                                     const HoopOptions& options, const SewingOptions& sewing,
                                                     Encoded encoded) {
  const std::optional<Hoop> defaultHoop = DefaultHoopFor(fileName);
  if (!defaultHoop) return std::nullopt;
  const Conversion c{colorList, settings, sewing, options, options.hoop.value_or(*defaultHoop), encoded};
  if (!options.split) return OnlyFile(EncodeWhole(fileName, BuildWhole(fileName, design, c), c));
  // A design far larger than the hoop is split from its cells, never built whole.
  const std::optional<CellRect> stitched = StitchedCells(design);
  if (stitched && !MayFitWhole(*stitched, settings, c.hoop)) return EncodeParts(fileName, design, c);
  const std::string onlyPart = PartFileName(fileName, 1, 1);
  WholePattern whole = BuildWhole(onlyPart, design, c);
  if (!whole.fit.fits) return EncodeParts(fileName, design, c);
  HoopedFile file = EncodeWhole(onlyPart, std::move(whole), c);
  file.part = PartOfSplit{1, 1, {0, 0, design.Pixels.width(), design.Pixels.height()}};
  return OnlyFile(std::move(file));
}

std::optional<HoopedFile> EncodePatternForHoop(const std::string& fileName, EmbPattern& pattern,
                                               const std::optional<Hoop>& hoop, Encoded encoded) {
  const std::optional<Hoop> defaultHoop = DefaultHoopFor(fileName);
  if (!defaultHoop) return std::nullopt;
  return Encode(fileName, pattern, hoop.value_or(*defaultHoop), encoded);
}

std::string FitText(const HoopFit& fit) {
  if (!fit.fits) return "does not fit the " + HoopText(fit.hoop) + " hoop";
  return "fits the " + HoopText(fit.hoop) + " hoop" + (fit.rotated ? " turned by 90 degrees" : "");
}

StitchedSize StitchedSizeOf(const xkvFile& design, const std::vector<TColorSymbols>& colorList,
                            const TTargetSettings& settings, const SewingOptions& sewing) {
  EmbPattern pattern(settings);
  BuildEmbPattern(pattern, "", design, colorList, settings, sewing);
  return SizeOf(pattern);
}

void SaveHoopedFiles(const std::vector<HoopedFile>& files) {
  for (const HoopedFile& file : files) {
    if (file.staged) {
      file.staged->Commit();
    } else {
      SaveFileAtomically(PathFromUtf8(file.fileName), file.bytes);
    }
  }
}

std::string PartFileName(const std::string& fileName, std::int32_t index, std::int32_t count) {
  const std::size_t dot = ExtensionStart(fileName);
  const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
  return stem + "-" + std::to_string(index) + "of" + std::to_string(count) + extension;
}

}  // namespace moraveen
