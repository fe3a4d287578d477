/*
 * Describes the PES format for the format table: its hoop, the writer and readers it uses, and how
 * a file's bytes split into labelled regions, with the PEC section laid out by the PEC code.
 */
#include "formats/pes/PesFormat.h"

#include <string>

#include "common/ByteOrder.h"
#include "common/FileKinds.h"
#include "formats/RegionLayout.h"
#include "formats/pec/PecFormat.h"
#include "formats/pec/PecStitchData.h"
#include "formats/pes/PesReader.h"
#include "formats/pes/PesWriter.h"

namespace moraveen {
namespace {

void LayOutPes(RegionLayout& layout) {
  layout.Add("signature", 8);
  // The section offset occupies bytes 8 to 11, so a shorter file is left as a single rest region.
  if (layout.Size() < 12) return layout.Rest();
  const std::size_t section = LoadLE(layout.Bytes().data() + 8, 4);
  layout.Add("PEC section offset", 4);
  // Everything from byte 12 up to the offset the file names is the PES part, and the PEC section
  // is laid out from there.
  layout.AddUpTo("PES part", section);
  LayOutPecSection(layout, "PEC section: ");
}

}  // namespace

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
          .readStitches = ReadPecStitches,
          .layOut = LayOutPes};
}

}  // namespace moraveen
