/*
 * Gives the PCS entry of the format table and maps a PCS file's bytes: a 70-byte header of counts
 * and 16 four-byte colour slots, then 9-byte records, then the 14-byte name and closing bytes at
 * the very end.
 */
#include "formats/pcs/PcsFormat.h"

#include <string>

#include "formats/RegionLayout.h"
#include "formats/pcs/PcsReader.h"
#include "formats/pcs/PcsStitchData.h"
#include "formats/pcs/PcsWriter.h"

namespace moraveen {
namespace {

constexpr std::size_t PcsRecordSize = 9;
constexpr std::size_t PcsNameSize = 12 + 2;  // the name and the two bytes after it

void LayOutPcs(RegionLayout& layout) {
  layout.Add("header: version and hoop", 2);
  layout.Add("header: colour slot count", 2);
  for (int slot = 1; slot <= 16; ++slot) layout.Add("colour slot " + std::to_string(slot), 4);
  layout.Add("header: record count", 2);
  // If the file is too short to hold the name after the header, the rest stays one region.
  if (layout.Stopped() || layout.Size() < layout.At() + PcsNameSize) return layout.Rest();
  layout.AddUpTo("stitch records", layout.Size() - PcsNameSize, true, PcsRecordSize);
  layout.Add("name", PcsNameSize);
}

}  // namespace

EmbFormat PcsFormat() {
  return {.extension = ".pcs",
          .filter = "Pfaff Home File PCS(120x115 mm) (*.pcs)",
          .machines = "Pfaff",
          .hoopWidth = 120,
          .hoopHeight = 115,
          .trims = false,
          .create = CreateWriter<PcsWriter>,
          .read = ReadPcsData,
          .signature = "\x32\x03",
          .readStitches = ReadPcsStitches,
          .layOut = LayOutPcs};
}

}  // namespace moraveen
