#pragma once

// The conversion command's entry: pick the writer by the target's extension, build the pattern
// of the open design, normalise it for the writer, encode it in memory and save the file in one step.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/UTypes.h"
#include "stitches/SewingOptions.h"

namespace moraveen {

class ByteSink;
class EmbPattern;
class TTargetSettings;
class Writer;
class xkvFile;

enum class WriteOutcome { Written, NoWriterForExtension };

// What a conversion produced, for reports.
struct ConversionSummary {
  std::int64_t stitches = 0;  // stitch points, without jumps, colour changes and the end
  std::int32_t colors = 0;    // threads
  double width = 0;           // extent of the needle holes, in tenths of a millimetre
  double height = 0;
  double longestStitch = 0;  // tenths of a millimetre, from the point before it
};

// The extension is everything from the last dot after the last '/' or '\', compared with those of
// the format table without regard to case (".PES" is PES); null for any other and for none at all.
std::shared_ptr<Writer> CreateWriterForFile(const std::string& fileName);

// The format table's extensions, in its order.
const std::vector<std::string>& SupportedExtensions();

// The supported extensions as one text for messages: ".pes, .pec, .pcs" + lastSeparator + ".xxx".
std::string SupportedExtensionsText(const std::string& lastSeparator = ", ");

// Whether the format of `fileName` can cut the thread before a jump.
bool FormatHasTrims(const std::string& fileName);

// The sewing options a file of this name is written with: no trims where its format has none.
SewingOptions SewingOptionsFor(const std::string& fileName, const SewingOptions& asked);

// The pattern of the design as a file of this name is written from it: with the sewing options
// its format takes (SewingOptionsFor).
std::unique_ptr<EmbPattern> BuildPatternFor(const std::string& fileName, const xkvFile& design,
                                            const std::vector<TColorSymbols>& colorList,
                                            const TTargetSettings& settings, const SewingOptions& sewing);

// The complete file for `fileName`, encoded in memory; nullopt when no writer takes the extension.
// `summary`, when given, receives what the file holds.
std::optional<std::vector<std::uint8_t>> EncodeEmbFile(const std::string& fileName, const xkvFile& design,
                                                       const std::vector<TColorSymbols>& colorList,
                                                       const TTargetSettings& settings,
                                                       ConversionSummary* summary = nullptr,
                                                       const SewingOptions& sewing = {});

// The complete file for `fileName` holding `pattern`, which is first given what the writer needs
// (NormalizeForWriter); nullopt when no writer takes the extension.
std::optional<std::vector<std::uint8_t>> EncodePatternFile(const std::string& fileName, EmbPattern& pattern,
                                                           ConversionSummary* summary = nullptr);

// The same file written into `sink` as it is encoded, never held whole; false (nothing written)
// when no writer takes the extension.
bool EncodePatternInto(const std::string& fileName, EmbPattern& pattern, ByteSink& sink,
                       ConversionSummary* summary = nullptr);

// The same for a pattern already given what the writer of `fileName` needs (by an encoding or a
// report in that format): it is only read, so one pattern may serve a view and a file at once.
std::optional<std::vector<std::uint8_t>> EncodePreparedPatternFile(const std::string& fileName,
                                                                   const EmbPattern& pattern,
                                                                   ConversionSummary* summary = nullptr);
bool EncodePreparedPatternInto(const std::string& fileName, const EmbPattern& pattern, ByteSink& sink,
                               ConversionSummary* summary = nullptr);

// Writes `pattern` (given what the writer needs first) as `fileName` (UTF-8) in one step; nothing
// is touched without a writer for the extension.
WriteOutcome WritePatternFile(const std::string& fileName, EmbPattern& pattern,
                              ConversionSummary* summary = nullptr);

// Converts the design and saves it as `fileName` (UTF-8). Without a writer for the extension
// nothing is built and no file is touched. Any failure leaves an existing file unchanged.
WriteOutcome WriteEmbFile(const std::string& fileName, const xkvFile& design,
                          const std::vector<TColorSymbols>& colorList, const TTargetSettings& settings,
                          ConversionSummary* summary = nullptr, const SewingOptions& sewing = {});

}  // namespace moraveen
