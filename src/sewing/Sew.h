#pragma once

// A design sewn once for one request: the pattern for the request's format, the sewing report of
// it and its fit in the hoop. Built once and then only read, so that the fit label, the Stitches
// view, its report and the file written all show the same sewing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/UTypes.h"
#include "design/xkvFile.h"
#include "hoops/ConversionOptions.h"
#include "hoops/HoopConversion.h"
#include "report/SewingReport.h"
#include "stitches/Interfaces.h"

namespace moraveen {

struct SewnDesign {
  // Prepared for the writer of the request's format by its report; only read after.
  std::shared_ptr<const EmbPattern> pattern;
  SewingReport report;
  std::optional<DesignFit> fit;  // for the hoop options it was asked with
};

// What to sew. The design and its colours are shared, so an open of another design while this one
// is sewn frees nothing under the sewing.
struct SewingRequest {
  std::string extension;  // the format sewn for, ".pes"
  std::shared_ptr<const xkvFile> design;
  std::shared_ptr<const std::vector<TColorSymbols>> colorList;
  ConversionOptions options;
  SewingSpeed speed;  // for the report's times

  // Whether the two sew the same pattern with the same report (the hoop only changes the fit).
  bool SamePattern(const SewingRequest& other) const;
};

// Sews the request. `betweenSteps` runs after building the pattern and after reporting it; what it
// throws stops the sewing there.
std::shared_ptr<const SewnDesign> Sew(const SewingRequest& request,
                                      const std::function<void()>& betweenSteps = {});

// `sewn`, which sewed the same pattern (SamePattern), fitted to `request`'s hoop options.
std::shared_ptr<const SewnDesign> Refit(const SewnDesign& sewn, const SewingRequest& request);

// What a stitcher is told of stitches longer than a machine sews well (about 12 mm), when the longest
// is: they snag and loosen. None for shorter ones.
std::optional<std::string> LongStitchWarning(double longestMm);

}  // namespace moraveen
