#pragma once

// The conversion command's entry: pick the writer by the target's extension, build the pattern
// of the open design, encode it in memory and save the file in one step.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/UTypes.h"

namespace moraveen {

class TTargetSettings;
class Writer;
class xkvFile;

enum class WriteOutcome { Written, NoWriterForExtension };

// The extension is everything from the last dot after the last '/' or '\', compared exactly
// (".pes", ".pec", ".pcs", ".xxx"); null for any other, including ".PES" and none at all.
std::shared_ptr<Writer> CreateWriterForFile(const std::string& fileName);

const std::vector<std::string>& SupportedExtensions();

// The complete file for `fileName`, encoded in memory; nullopt when no writer takes the extension.
std::optional<std::vector<std::uint8_t>> EncodeEmbFile(const std::string& fileName, const xkvFile& design,
                                                       const std::vector<TColorSymbols>& colorList,
                                                       const TTargetSettings& settings);

// Converts the design and saves it as `fileName` (UTF-8). Without a writer for the extension
// nothing is built and no file is touched. Any failure leaves an existing file unchanged.
WriteOutcome WriteEmbFile(const std::string& fileName, const xkvFile& design,
                          const std::vector<TColorSymbols>& colorList, const TTargetSettings& settings);

// Writes `bytes` to a temporary file in the target's folder and renames it over the target, so
// the target is either the old file or the complete new one. On failure the temporary file is
// removed and an Error naming the target is thrown.
void SaveFileAtomically(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes);

// A path from a UTF-8 file name.
std::filesystem::path PathFromUtf8(const std::string& fileName);

}  // namespace moraveen
