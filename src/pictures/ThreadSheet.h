#pragma once

// The thread sheet: a printable page to take to the machine, with the sewing report's counts, size
// and time, a small stitch-out and the colour stops in sewing order, each with a swatch, the
// design colour as the chart names it, the thread to load, its stitches and the thread it uses.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "design/UTypes.h"
#include "design/xkvFile.h"
#include "report/SewingReport.h"
#include "settings/uTargetCore.h"

namespace moraveen {

struct EmbroideryFile;

// The texts of a colour stop's row, column by column.
struct ThreadSheetRow {
  QString stop;
  QString colour;  // the chart's name of the design colour; "#RRGGBB" for a file read as it stands
  QString thread;  // the thread to load, marked "(partial only)" where it sews no full cross
  QString stitches;
  QString length;
  bool operator==(const ThreadSheetRow&) const = default;
};
ThreadSheetRow ThreadSheetRowOf(const SewingStop& stop);

// The sheet as an A4 PDF document; `stitchOut` is drawn at the top, scaled to fit. The stops go on
// below it and over as many pages as they need.
std::vector<std::uint8_t> ThreadSheetPdf(const std::string& title, const SewingReport& report,
                                         const QImage& stitchOut);

// The sheet of the design converted for PES with the settings and sewing options, saved as
// `fileName` (UTF-8) in one step. The title is the design's, else its file name without folder
// and extension.
void WriteThreadSheet(const std::string& fileName, const std::string& designFileName, const xkvFile& design,
                      const std::vector<TColorSymbols>& colorList, const TTargetSettings& settings,
                      const SewingOptions& sewing = {});

// The sheet of an embroidery file as read, its stitches drawn `threadWidth` mm wide on white. The
// title is the name the file holds, else its file name.
void WriteFileThreadSheet(const std::string& fileName, const EmbroideryFile& embroidery, double threadWidth);

}  // namespace moraveen
