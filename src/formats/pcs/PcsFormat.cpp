#include "formats/pcs/PcsFormat.h"

#include "formats/pcs/PcsReader.h"
#include "formats/pcs/PcsStitchData.h"
#include "formats/pcs/PcsWriter.h"

namespace moraveen {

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
          .readStitches = ReadPcsStitches};
}

}  // namespace moraveen
