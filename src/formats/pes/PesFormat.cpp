#include "formats/pes/PesFormat.h"

#include "common/FileKinds.h"
#include "formats/pec/PecStitchData.h"
#include "formats/pes/PesReader.h"
#include "formats/pes/PesWriter.h"

namespace moraveen {

EmbFormat PesFormat() {
  return {.extension = ".pes",
          .filter = "Brother File PES (130x180 mm) (*.pes)",
          .machines = "Brother",
          .hoopWidth = 130,
          .hoopHeight = 180,
          .trims = true,
          .create = CreateWriter<PesWriter>,
          .read = ReadPesData,
          .signature = kPesSignature,
          // The PEC section it carries holds the stitches and threads.
          .readStitches = ReadPecStitches};
}

}  // namespace moraveen
