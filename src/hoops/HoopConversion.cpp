#include "hoops/HoopConversion.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "hoops/AlignmentMarks.h"
#include "hoops/SplitPlan.h"
#include "stitches/BuildEmbPattern.h"
#include "stitches/Interfaces.h"
#include "stitches/NeedleExtent.h"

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

// Turned by 90 degrees clockwise, a '/' leg runs '\' on the machine: the hand-made look keeps its
// top leg on the fabric.
SewingOptions TurnedSewing(const SewingOptions& sewing) {
  SewingOptions turned = sewing;
  turned.topLeg = sewing.topLeg == TopLeg::Slash ? TopLeg::Backslash : TopLeg::Slash;
  return turned;
}

// What every file of one conversion shares.
struct Conversion {
  const std::vector<TColorSymbols>& colorList;
  const ConversionOptions& options;
  Hoop hoop;  // the one asked for, else the format's own
  Encoded encoded;
};

// A pattern of the conversion's own is prepared for the writer on the way; a shared one was
// prepared when it was encoded for its report, and is only read.
std::vector<std::uint8_t> BytesOf(const std::string& fileName, EmbPattern& pattern,
                                  ConversionSummary* summary) {
  return *EncodePatternFile(fileName, pattern, summary);
}
std::vector<std::uint8_t> BytesOf(const std::string& fileName, const EmbPattern& pattern,
                                  ConversionSummary* summary) {
  return *EncodePreparedPatternFile(fileName, pattern, summary);
}
void EncodeInto(const std::string& fileName, EmbPattern& pattern, StagedFile& file,
                ConversionSummary* summary) {
  EncodePatternInto(fileName, pattern, file, summary);
}
void EncodeInto(const std::string& fileName, const EmbPattern& pattern, StagedFile& file,
                ConversionSummary* summary) {
  EncodePreparedPatternInto(fileName, pattern, file, summary);
}

template <typename Pattern>
HoopedFile Encode(const std::string& fileName, Pattern& pattern, const Hoop& hoop, Encoded encoded) {
  HoopedFile file;
  file.fileName = fileName;
  if (encoded == Encoded::InMemory) {
    file.bytes = BytesOf(fileName, pattern, &file.summary);
  } else {
    file.staged = std::make_shared<StagedFile>(PathFromUtf8(fileName));
    EncodeInto(fileName, pattern, *file.staged, &file.summary);
    // Closed now: a split holds many files until the last is encoded.
    file.staged->Finish();
  }
  file.fit = {hoop, Fits(file.WidthMm(), file.HeightMm(), hoop), false};
  return file;
}

std::unique_ptr<EmbPattern> Build(const std::string& fileName, const xkvFile& design, const Conversion& c,
                                  const TTargetSettings& settings, const SewingOptions& sewing) {
  return BuildPatternFor(fileName, design, c.colorList, settings, sewing);
}

// The stitched size of a built pattern in millimetres: the extent of its needle holes, which the
// writers do not change.
StitchedSize SizeOf(const EmbPattern& pattern) {
  const NeedleExtent extent = NeedleExtentOf(pattern);
  if (extent.empty) return {};
  return {extent.Width() / 10, extent.Height() / 10};
}

// The whole design's pattern, turned when it fits only that way and turning was asked for; the
// fit is known before anything is encoded. A pattern built before (`shared`) serves when it is not
// turned.
struct WholePattern {
  std::unique_ptr<EmbPattern> pattern;
  HoopFit fit;
  const EmbPattern* shared = nullptr;
};

// The design turned, when turning is asked for and only the turned conversion fits as it is; null
// otherwise. A rectangle fill is not symmetric: the turned design is sewn anew, and kept only when
// that really fits (it may where the design as it is would not fit either way).
std::unique_ptr<EmbPattern> TurnedWhenOnlyThatFits(const std::string& fileName, const xkvFile& design,
                                                   const Conversion& c, const EmbPattern& whole) {
  const StitchedSize size = SizeOf(whole);
  if (!c.options.hoop.rotate || FitsAsItIs(size.width, size.height, c.hoop)) return nullptr;
  auto turned = Build(fileName, TurnDesign(design), c, TurnedSettings(c.options.settings),
                      TurnedSewing(c.options.sewing));
  const StitchedSize turnedSize = SizeOf(*turned);
  return FitsAsItIs(turnedSize.width, turnedSize.height, c.hoop) ? std::move(turned) : nullptr;
}

WholePattern BuildWhole(const std::string& fileName, const xkvFile& design, const Conversion& c,
                        const EmbPattern* built = nullptr) {
  WholePattern whole{built ? nullptr : Build(fileName, design, c, c.options.settings, c.options.sewing),
                     {c.hoop, false, false},
                     built};
  const EmbPattern& pattern = built ? *built : *whole.pattern;
  const StitchedSize size = SizeOf(pattern);
  whole.fit.fits = Fits(size.width, size.height, c.hoop);
  if (auto turned = TurnedWhenOnlyThatFits(fileName, design, c, pattern))
    return {std::move(turned), {c.hoop, true, true}};
  return whole;
}

HoopedFile EncodeWhole(const std::string& fileName, WholePattern whole, const Conversion& c) {
  HoopedFile file = whole.pattern ? Encode(fileName, *whole.pattern, c.hoop, c.encoded)
                                  : Encode(fileName, *whole.shared, c.hoop, c.encoded);
  file.fit = whole.fit;
  return file;
}

bool HasCells(const xkvFile& design) {
  for (std::int16_t cell : design.Pixels.cells()) {
    if (design.findColor(cell) != nullptr) return true;
  }
  return false;
}

bool HasChartStitches(const xkvFile& design) {
  const auto quarter = [&](std::int16_t cell) { return design.findColor(cell) != nullptr; };
  return !design.frenchKnots.empty() || !design.Rhodes.empty() ||
         std::ranges::any_of(design.QuarterStitchesPixels.cells(), quarter);
}

std::vector<HoopedFile> EncodeParts(const std::string& fileName, const xkvFile& design, const Conversion& c) {
  const SplitPlan plan = PlanSplit(design.Pixels.width(), design.Pixels.height(), c.options.settings, c.hoop,
                                   c.options.hoop.marks);
  const auto columns = static_cast<std::int32_t>(plan.columnStarts.size());
  const auto rows = static_cast<std::int32_t>(plan.rowStarts.size());
  const std::size_t partCount = plan.parts.size();
  const auto backStitches = c.options.settings.WriteBackStitches()
                                ? DealBackStitches(design.BackStitches, plan.columnStarts, plan.rowStarts)
                                : std::vector<std::vector<TBackStitch>>(partCount);
  const bool all = c.options.sewing.allStitches;
  const auto knots = all ? DealKnots(design.frenchKnots, plan.columnStarts, plan.rowStarts)
                         : std::vector<std::vector<TFrenchKnot>>(partCount);
  const auto rhodes = all ? DealRhodes(design.Rhodes, plan.columnStarts, plan.rowStarts)
                          : std::vector<std::vector<TRhode>>(partCount);
  struct Cropped {
    std::size_t k;
    xkvFile design;
  };
  std::vector<Cropped> cropped;
  for (std::size_t k = 0; k < partCount; ++k) {
    xkvFile part = CropDesign(design, plan.parts[k], backStitches[k], knots[k], rhodes[k]);
    // A part with nothing to sew is left out rather than written as an empty hooping.
    if (HasCells(part) || !part.BackStitches.empty() || (all && HasChartStitches(part)))
      cropped.push_back({k, std::move(part)});
  }
  const auto count = static_cast<std::int32_t>(cropped.size());
  const CellMetrics metrics = CellMetrics::From(c.options.settings);
  std::vector<HoopedFile> files;
  for (std::int32_t i = 0; i < count; ++i) {
    const auto k = static_cast<std::int32_t>(cropped[i].k);
    const CellRect& cells = plan.parts[cropped[i].k];
    const std::string partName = PartFileName(fileName, i + 1, count);
    auto pattern = Build(partName, cropped[i].design, c, c.options.settings, c.options.sewing);
    if (c.options.hoop.marks) {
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
                                                     const ConversionOptions& options, Encoded encoded,
                                                     const EmbPattern* built) {
  const std::optional<Hoop> defaultHoop = DefaultHoopFor(fileName);
  if (!defaultHoop) return std::nullopt;
  const Conversion c{colorList, options, options.hoop.hoop.value_or(*defaultHoop), encoded};
  if (!options.hoop.split) return OnlyFile(EncodeWhole(fileName, BuildWhole(fileName, design, c, built), c));
  // A design far larger than the hoop is split from its cells, never built whole.
  const std::optional<CellRect> stitched = StitchedCells(design);
  if (stitched && !MayFitWhole(*stitched, options.settings, c.hoop)) return EncodeParts(fileName, design, c);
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

std::optional<DesignFit> FitDesign(const std::string& fileName, const xkvFile& design,
                                   const std::vector<TColorSymbols>& colorList,
                                   const ConversionOptions& options, const EmbPattern* built) {
  const std::optional<Hoop> defaultHoop = DefaultHoopFor(fileName);
  if (!defaultHoop) return std::nullopt;
  const Conversion c{colorList, options, options.hoop.hoop.value_or(*defaultHoop), Encoded::InMemory};
  std::unique_ptr<EmbPattern> own;
  if (built == nullptr) {
    own = Build(fileName, design, c, c.options.settings, c.options.sewing);
    built = own.get();
  }
  if (const auto turned = TurnedWhenOnlyThatFits(fileName, design, c, *built))
    return DesignFit{SizeOf(*turned), {c.hoop, true, true}};
  const StitchedSize size = SizeOf(*built);
  return DesignFit{size, {c.hoop, Fits(size.width, size.height, c.hoop), false}};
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
