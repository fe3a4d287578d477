#include "formats/xxx/XxxFormat.h"

#include "formats/xxx/XxxReader.h"
#include "formats/xxx/XxxStitchData.h"
#include "formats/xxx/XxxWriter.h"

namespace moraveen {

EmbFormat XxxFormat() {
  return {.extension = ".xxx",
          .filter = "Singer File XXX (250x450 mm) (*.xxx)",
          .machines = "Singer",
          .hoopWidth = 250,
          .hoopHeight = 450,
          .trims = true,
          .create = CreateWriter<XxxWriter>,
          .read = ReadXxxData,
          .signature = "",
          .readStitches = ReadXxxStitches};
}

}  // namespace moraveen
