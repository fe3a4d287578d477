#pragma once

// What the machine will sew: the counts, size, time and colour stops of a design converted to one
// format, read back from the file as that format writes it.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "design/UTypes.h"
#include "report/StitchFigures.h"
#include "stitches/SewingOptions.h"

namespace moraveen {

class EmbPattern;
struct EmbroideryFile;
class TTargetSettings;
class xkvFile;

// The pace the sewing time assumes.
struct SewingSpeed {
  double stitchesPerMinute = 600;
  double secondsPerColorChange = 30;
};

// How a stop's thread is named, by the chart and by the machine.
struct StopThread {
  // The design colour as the chart names it ("Petal Pink 3326") in a report made from a design;
  // empty for a file read as it stands.
  std::string chartName;
  std::string thread;   // PES, PEC: the machine thread's name; PCS, XXX: "#RRGGBB" as written
  std::string catalog;  // PES, PEC: its catalogue number; otherwise empty
  friend auto operator<=>(const StopThread&, const StopThread&) = default;
};

// What is held for a stop is held apart and shared by the stops of one thread, so that a file of a
// million colour changes keeps its stops small.
struct SewingStop {
  std::int32_t order = 0;  // 1 for the first colour sewn
  TAlphaColor designColor = 0;
  std::int64_t stitches = 0;
  double lengthM = 0;                       // thread on top: the stitch lengths of the stop added up
  std::shared_ptr<const StopThread> names;  // none: nothing named
  // Measured on the conversion of a design; none for a file read as it stands.
  std::shared_ptr<const StitchFigures> figures;
  std::shared_ptr<const ChartStitches> chart;

  const std::string& ChartName() const;
  const std::string& Thread() const;
  const std::string& Catalog() const;
};

struct SewingReport {
  std::string extension;      // ".pes", always in lower case
  std::int64_t stitches = 0;  // needle penetrations
  std::int64_t jumps = 0;     // a run of jump records is one jump
  std::int64_t colorChanges = 0;
  std::int64_t trims = 0;
  bool trimsUnsupported = false;  // trims were asked for, but the format has none
  double widthMm = 0;
  double heightMm = 0;
  double minutes = 0;
  SewingSpeed speed;
  std::vector<SewingStop> stops;         // in sewing order
  std::optional<StitchFigures> figures;  // over all stops, as theirs
  std::optional<ChartStitches> chart;
};

// Converts the design for `extension` (".pes", ".pec", ".pcs", ".xxx", in any case) with the `sewing`
// options, encodes the file in memory and reports from its bytes. An Error for an extension without a writer
// or without a reader of its stitch data, and for whatever the conversion refuses.
SewingReport MakeSewingReport(const xkvFile& design, const std::vector<TColorSymbols>& colorList,
                              const TTargetSettings& settings, const std::string& extension,
                              SewingSpeed speed = {}, const SewingOptions& sewing = {});

// The same for a pattern already built from the design for `extension` (BuildPatternFor), which is
// given what the writer needs (NormalizeForWriter) and not built again.
SewingReport ReportOfPattern(EmbPattern& pattern, const xkvFile& design, const TTargetSettings& settings,
                             const std::string& extension, SewingSpeed speed = {},
                             const SewingOptions& sewing = {});

// The report of an embroidery file as read: its written stitches and the pattern its reader made;
// the stops take the file's thread colours as their design colours.
SewingReport ReportOfEmbroideryFile(const EmbroideryFile& file, SewingSpeed speed = {});

// A stop's machine thread: "Pink (43)", "#13477D", or "(no colour stored)".
std::string ThreadText(const SewingStop& stop);
// The chart's colour first, as the stitcher looks for it, then the machine's thread:
// "Petal Pink 3326 — Pink (43)"; the thread alone for a file read as it stands.
std::string StopName(const SewingStop& stop);

// The extensions whose files the report reads.
const std::vector<std::string>& ReportExtensions();

// The report as lines of text for people.
void WriteReportText(const SewingReport& report, std::ostream& out);

}  // namespace moraveen
