#pragma once

// Converting a design for a hoop: the stitched size and whether it fits, turning a design that
// fits only turned, and splitting one too large into parts that each fit.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/StagedFile.h"
#include "design/UTypes.h"
#include "design/xkvFile.h"
#include "hoops/ConversionOptions.h"
#include "hoops/DesignCrop.h"
#include "hoops/Hoop.h"
#include "output/WriteEmbFile.h"

namespace moraveen {

struct HoopFit {
  Hoop hoop;
  bool fits = false;     // as written, or turned by 90 degrees
  bool rotated = false;  // the design was turned to fit
};

struct PartOfSplit {
  std::int32_t index = 0;  // 1..count, in reading order
  std::int32_t count = 0;
  CellRect cells;  // in the design as opened
};

// Where an encoded file waits until it is saved.
enum class Encoded {
  InMemory,      // in `bytes`
  BesideTarget,  // in a temporary file beside the target, so a large file is never held whole
};

// One file to write, encoded.
struct HoopedFile {
  std::string fileName;
  std::vector<std::uint8_t> bytes;     // Encoded::InMemory
  std::shared_ptr<StagedFile> staged;  // Encoded::BesideTarget
  ConversionSummary summary;
  HoopFit fit;
  std::optional<PartOfSplit> part;

  double WidthMm() const { return summary.width / 10; }
  double HeightMm() const { return summary.height / 10; }
};

// "fits the 130 x 180 mm hoop", "... turned by 90 degrees" or "does not fit the 130 x 180 mm hoop".
std::string FitText(const HoopFit& fit);

// The stitched size in millimetres (the extent of the needle holes of the conversion) and its fit.
struct StitchedSize {
  double width = 0;
  double height = 0;
};
struct DesignFit {
  StitchedSize size;  // of the file as written: turned when it was
  HoopFit fit;
};
// What converting the design for `fileName` as a whole gives, by the same rules as EncodeForHoop:
// turned (with `options.hoop.rotate`) only when the turned conversion fits. `built`, when given, is the
// design's pattern for `fileName` (BuildPatternFor), which is then not built again. nullopt when no
// format takes the extension; Error when the conversion fails.
std::optional<DesignFit> FitDesign(const std::string& fileName, const xkvFile& design,
                                   const std::vector<TColorSymbols>& colorList,
                                   const ConversionOptions& options, const EmbPattern* built = nullptr);

// The files that converting the design for `fileName` gives: the whole design, or with
// `options.hoop.split` its non-empty parts "<name>-<i>of<n><ext>" beside `fileName` (one part when the
// whole design fits). No target is touched. nullopt when no format takes the extension; Error when
// the conversion fails or a target cannot be replaced. `built`, when given, is the design's pattern
// for `fileName` with these options, prepared for its writer by a report of the same format
// (ReportOfPattern): the whole design is then encoded from it, not built again.
std::optional<std::vector<HoopedFile>> EncodeForHoop(const std::string& fileName, const xkvFile& design,
                                                     const std::vector<TColorSymbols>& colorList,
                                                     const ConversionOptions& options,
                                                     Encoded encoded = Encoded::InMemory,
                                                     const EmbPattern* built = nullptr);

// A pattern read from an embroidery file, encoded for `fileName` with its fit in `hoop` (none:
// the format's own). nullopt when no format takes the extension.
std::optional<HoopedFile> EncodePatternForHoop(const std::string& fileName, EmbPattern& pattern,
                                               const std::optional<Hoop>& hoop,
                                               Encoded encoded = Encoded::InMemory);

// Saves each file in one step. The files are encoded before any is saved, so a failed conversion
// writes nothing; a failed save (a full disk) leaves the files before it written.
void SaveHoopedFiles(const std::vector<HoopedFile>& files);

// "<folder>/<name>-<index>of<count><ext>" of "<folder>/<name><ext>".
std::string PartFileName(const std::string& fileName, std::int32_t index, std::int32_t count);

}  // namespace moraveen
