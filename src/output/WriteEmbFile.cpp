/*
 * Turns patterns and designs into file bytes through the writer that the file name's extension
 * selects from the format table. There are two encoding paths. The plain one normalises the
 * caller's pattern for the writer in place and then writes. The prepared one only checks that
 * normalisation already happened and throws a logic_error if not. Both write into a byte vector or
 * a ByteSink and can fill a ConversionSummary from the pattern as written. Whole-file writes go
 * through a StagedFile that is committed only after encoding returns.
 */
#include "output/WriteEmbFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "common/StagedFile.h"
#include "formats/EmbWriter.h"
#include "formats/FormatTable.h"
#include "settings/uTargetCore.h"
#include "stitches/BuildEmbPattern.h"
#include "stitches/Interfaces.h"
#include "stitches/NeedleExtent.h"

namespace moraveen {
namespace {

// The stitches, the longest of them and their extent in one pass, over raw arrays or array views
// alike (the stored arrays are scanned directly while narrow). Lengths are compared squared:
// millions of stitches, and only the longest needs its root.
template <typename Coordinates, typename Commands>
void CountStitches(Coordinates xy, Commands commands, std::int32_t n, ConversionSummary& summary) {
  double longestSquared = 0;
  double longestX = 0;
  double longestY = 0;
  NeedleExtent extent;
  for (std::int32_t i = 0; i < n; ++i) {
    // Only STITCH commands count; jumps, colour changes and ends add neither to the count nor to
    // the extent.
    if ((commands[i] & 0xFF) != STITCH) continue;
    ++summary.stitches;
    extent.Add(static_cast<double>(xy[2 * i]), static_cast<double>(xy[2 * i + 1]));
    // The first entry has no predecessor to measure from.
    if (i == 0) continue;
    // The length is measured from the previous entry whatever its command, so a stitch after a
    // jump is measured from the jump's end point.
    const double dx = static_cast<double>(xy[2 * i]) - static_cast<double>(xy[2 * i - 2]);
    const double dy = static_cast<double>(xy[2 * i + 1]) - static_cast<double>(xy[2 * i - 1]);
    // Example: dx 3 and dy 4 give squared 25; hypot gives 5 only once, after the loop.
    if (const double squared = dx * dx + dy * dy; squared > longestSquared) {
      longestSquared = squared;
      longestX = dx;
      longestY = dy;
    }
  }
  // With no stitches both components are zero, so the longest stitch is 0.
  summary.longestStitch = std::hypot(longestX, longestY);
  // Width and height keep the summary's defaults when no stitch was seen.
  if (!extent.empty) {
    summary.width = extent.Width();
    summary.height = extent.Height();
  }
}

// Threads are counted after the normalisation: filler threads are part of the file.
ConversionSummary Summarize(const EmbPattern& pattern) {
  ConversionSummary summary;
  const auto xy = pattern.stitches.xyData();
  const auto commands = pattern.stitches.commandData();
  const std::int32_t n = pattern.stitches.size();
  // Both branches instantiate the same template: raw pointers when both arrays are stored narrow,
  // the views otherwise.
  if (xy.narrowData() && commands.narrowData()) {
    CountStitches(xy.narrowData(), commands.narrowData(), n, summary);
  } else {
    CountStitches(xy, commands, n, summary);
  }
  summary.colors = pattern.getThreadCount();
  return summary;
}

const EmbFormat* FormatOfFile(const std::string& fileName) {
  const std::string extension = LowerExtensionOf(fileName);
  for (const EmbFormat& format : EmbFormats()) {
    // Matches the lowercased extension exactly; the first matching entry of the table wins.
    if (extension == format.extension) return &format;
  }
  return nullptr;
}

// The writer for the file's extension, given what it needs of the pattern, writes into `out` (a
// byte vector or a sink); false without a writer.
template <typename Out>
bool EncodePrepared(Writer& writer, const EmbPattern& pattern, Out& out, ConversionSummary* summary) {
  // Always reports success, because the callers handle a missing writer before this point.
  writer.Write(pattern, out);
  if (summary != nullptr) *summary = Summarize(pattern);
  return true;
}

template <typename Out>
bool EncodeWithWriter(const std::string& fileName, EmbPattern& pattern, Out& out,
                      ConversionSummary* summary) {
  const std::shared_ptr<Writer> writer = CreateWriterForFile(fileName);
  if (!writer) return false;
  // Changes the caller's pattern, which stays normalised for this writer after the call.
  NormalizeForWriter(pattern, *writer);
  return EncodePrepared(*writer, pattern, out, summary);
}

// A pattern that was not prepared for this writer would be written wrong, not refused.
template <typename Out>
bool EncodeWithPrepared(const std::string& fileName, const EmbPattern& pattern, Out& out,
                        ConversionSummary* summary) {
  const std::shared_ptr<Writer> writer = CreateWriterForFile(fileName);
  if (!writer) return false;
  if (!NormalizedForWriter(pattern, *writer))
    throw std::logic_error("the pattern was not prepared for " + fileName);
  return EncodePrepared(*writer, pattern, out, summary);
}

}  // namespace

std::shared_ptr<Writer> CreateWriterForFile(const std::string& fileName) {
  const EmbFormat* format = FormatOfFile(fileName);
  return format != nullptr ? format->create() : nullptr;
}

bool FormatHasTrims(const std::string& fileName) {
  const EmbFormat* format = FormatOfFile(fileName);
  return format != nullptr && format->trims;
}

SewingOptions SewingOptionsFor(const std::string& fileName, const SewingOptions& asked) {
  SewingOptions options = asked;
  // Formats without trims lose any requested jump-trim length, so the pattern is built as if none
  // was asked.
  if (!FormatHasTrims(fileName)) options.trimJumpsMm.reset();
  return options;
}

const std::vector<std::string>& SupportedExtensions() {
  // Built once on first use, in format-table order.
  static const std::vector<std::string> extensions = [] {
    std::vector<std::string> list;
    for (const EmbFormat& format : EmbFormats()) list.emplace_back(format.extension);
    return list;
  }();
  return extensions;
}

std::string SupportedExtensionsText(const std::string& lastSeparator) {
  const auto& extensions = SupportedExtensions();
  std::string text;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    // Example: three extensions A, B, C with " or " give "A, B or C"; a single extension is
    // returned alone.
    if (i > 0) text += i + 1 == extensions.size() ? lastSeparator : ", ";
    text += extensions[i];
  }
  return text;
}

std::unique_ptr<EmbPattern> BuildPatternFor(const std::string& fileName, const xkvFile& design,
                                            const std::vector<TColorSymbols>& colorList,
                                            const TTargetSettings& settings, const SewingOptions& sewing) {
  auto pattern = std::make_unique<EmbPattern>();
  // The sewing options are adjusted to the target format before building.
  BuildEmbPattern(*pattern, fileName, design, colorList, settings, SewingOptionsFor(fileName, sewing));
  return pattern;
}

std::optional<std::vector<std::uint8_t>> EncodePatternFile(const std::string& fileName, EmbPattern& pattern,
                                                           ConversionSummary* summary) {
  std::vector<std::uint8_t> bytes;
  if (!EncodeWithWriter(fileName, pattern, bytes, summary)) return std::nullopt;
  return bytes;
}

bool EncodePatternInto(const std::string& fileName, EmbPattern& pattern, ByteSink& sink,
                       ConversionSummary* summary) {
  return EncodeWithWriter(fileName, pattern, sink, summary);
}

std::optional<std::vector<std::uint8_t>> EncodePreparedPatternFile(const std::string& fileName,
                                                                   const EmbPattern& pattern,
                                                                   ConversionSummary* summary) {
  std::vector<std::uint8_t> bytes;
  if (!EncodeWithPrepared(fileName, pattern, bytes, summary)) return std::nullopt;
  return bytes;
}

bool EncodePreparedPatternInto(const std::string& fileName, const EmbPattern& pattern, ByteSink& sink,
                               ConversionSummary* summary) {
  return EncodeWithPrepared(fileName, pattern, sink, summary);
}

std::optional<std::vector<std::uint8_t>> EncodeEmbFile(const std::string& fileName, const xkvFile& design,
                                                       const std::vector<TColorSymbols>& colorList,
                                                       const TTargetSettings& settings,
                                                       ConversionSummary* summary,
                                                       const SewingOptions& sewing) {
  // Checked before building so an unknown extension costs no pattern build; the writer is created
  // again when encoding.
  if (!CreateWriterForFile(fileName)) return std::nullopt;
  return EncodePatternFile(fileName, *BuildPatternFor(fileName, design, colorList, settings, sewing),
                           summary);
}

WriteOutcome WritePatternFile(const std::string& fileName, EmbPattern& pattern, ConversionSummary* summary) {
  if (!CreateWriterForFile(fileName)) return WriteOutcome::NoWriterForExtension;
  StagedFile file(PathFromUtf8(fileName));
  // The result is ignored because the check above already found a writer; an exception thrown
  // while encoding skips Commit.
  EncodePatternInto(fileName, pattern, file, summary);
  file.Commit();
  return WriteOutcome::Written;
}

WriteOutcome WriteEmbFile(const std::string& fileName, const xkvFile& design,
                          const std::vector<TColorSymbols>& colorList, const TTargetSettings& settings,
                          ConversionSummary* summary, const SewingOptions& sewing) {
  if (!CreateWriterForFile(fileName)) return WriteOutcome::NoWriterForExtension;
  // The built pattern is a temporary, normalised in place and discarded after writing.
  return WritePatternFile(fileName, *BuildPatternFor(fileName, design, colorList, settings, sewing), summary);
}

}  // namespace moraveen
