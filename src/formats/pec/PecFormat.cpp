/*
 * Describes PEC to the format table and splits a PEC file into named byte regions. LayOutPec adds
 * the 8-byte signature and then the section. LayOutPecSection walks the fixed header, then reads
 * the 24-bit little-endian block length to find where the stitch data ends. It then adds as many
 * 228-byte thumbnails as fit and labels any bytes left over.
 */
#include "formats/pec/PecFormat.h"

#include <string>

#include "common/ByteOrder.h"
#include "common/FileKinds.h"
#include "formats/RegionLayout.h"
#include "formats/pec/PecReader.h"
#include "formats/pec/PecStitchData.h"
#include "formats/pec/PecWriter.h"

namespace moraveen {
namespace {

constexpr std::size_t PecHeaderSize = 512;  // from the "LA:" label to the stitch block
constexpr std::size_t PecBlockHeaderSize = 20;
constexpr std::size_t PecIconSize = 228;

void LayOutPec(RegionLayout& layout) {
  layout.Add("signature", 8);
  LayOutPecSection(layout, "");
}

}  // namespace

void LayOutPecSection(RegionLayout& layout, const std::string& prefix) {
  layout.Add(prefix + "header: label", 20);
  layout.Add(prefix + "header: fields before the thread list", 28);
  // The label and the fields before it take 48 bytes, so this span ends exactly 512 bytes after
  // the label, where the stitch block begins.
  layout.Add(prefix + "header: thread list", PecHeaderSize - 48);
  const std::size_t block = layout.At();
  layout.Add(prefix + "stitch block: fields", 2);
  // The layout stops before reading the length when fewer than 3 bytes remain, so LoadLE never
  // reads past the end.
  if (layout.Stopped() || layout.Size() - layout.At() < 3) return layout.Rest();
  const std::size_t length = LoadLE(layout.Bytes().data() + layout.At(), 3);
  layout.Add(prefix + "stitch block: length", 3);
  layout.Add(prefix + "stitch block: width, height and origin", PecBlockHeaderSize - 5);
  // A length below the block header would put the end of the stitch data before its start.
  if (length < PecBlockHeaderSize) return layout.Rest();
  // The length counts from the block's first byte. In a PEC file the block is at 8 + 512 = 520, so
  // a length of 100 ends the stitch data at 620.
  layout.AddUpTo(prefix + "stitch data", block + length, true);
  for (int icon = 0; !layout.Stopped() && layout.Size() - layout.At() >= PecIconSize; ++icon) {
    layout.Add(prefix + (icon == 0 ? "thumbnail of the whole design" : "thumbnail " + std::to_string(icon)),
               PecIconSize);
  }
  layout.Trailing(prefix + "after the thumbnails");
}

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
          .readStitches = ReadPecStitches,
          .layOut = LayOutPec};
}

}  // namespace moraveen
