#include "formats/dst/DstFormat.h"

#include "common/FileKinds.h"
#include "formats/dst/DstReader.h"
#include "formats/dst/DstWriter.h"

namespace moraveen {

// Read by nearly every commercial machine; the hoop is only a default for the fit check.
EmbFormat DstFormat() {
  return {.extension = ".dst",
          .filter = "Tajima File DST (200x300 mm) (*.dst)",
          .machines = "Tajima",
          .hoopWidth = 200,
          .hoopHeight = 300,
          .trims = false,
          .create = CreateWriter<DstWriter>,
          .read = ReadDstData,
          .signature = kDstSignature,
          .readStitches = ReadDstStitches};
}

}  // namespace moraveen
