#include "formats/pec/PecFormat.h"

#include "common/FileKinds.h"
#include "formats/pec/PecReader.h"
#include "formats/pec/PecStitchData.h"
#include "formats/pec/PecWriter.h"

namespace moraveen {

EmbFormat PecFormat() {
  return {.extension = ".pec",
          .filter = "Brother File PEC(100x100 mm) (*.pec)",
          .machines = "Brother",
          .hoopWidth = 100,
          .hoopHeight = 100,
          .trims = true,
          .create = CreateWriter<PecWriter>,
          .read = ReadPecData,
          .signature = kPecSignature,
          .readStitches = ReadPecStitches};
}

}  // namespace moraveen
