/*
 * Describes the XXX format for the format table: its file extension, filter text, hoop size, trim
 * support, writer, readers and a byte layout used to label a file's regions. LayOutXxx walks
 * eleven fixed header fields totalling 0x100 bytes. It then takes the end offset stored in the
 * header's last field, labels the stitch data up to it, and labels whatever follows as the thread
 * table. When the header runs short, or its fields do not end at 0x100, the layout stops there and
 * labels the rest as one region.
 */
#include "formats/xxx/XxxFormat.h"

#include <string>

#include "common/ByteOrder.h"
#include "formats/RegionLayout.h"
#include "formats/xxx/XxxReader.h"
#include "formats/xxx/XxxStitchData.h"
#include "formats/xxx/XxxWriter.h"

namespace moraveen {
namespace {

constexpr std::size_t XxxStitchStart = 0x100;

void LayOutXxx(RegionLayout& layout) {
  // The sizes sum to 23+4+12+4+2+2+2+4+4+195+4 = 256, so a complete header ends exactly at
  // XxxStitchStart.
  static constexpr std::pair<const char*, std::size_t> fields[] = {{"header bytes 0x00-0x16", 23},
                                                                   {"header: point count", 4},
                                                                   {"header bytes 0x1B-0x26", 12},
                                                                   {"header: thread count", 4},
                                                                   {"header bytes 0x2B-0x2C", 2},
                                                                   {"header: width", 2},
                                                                   {"header: height", 2},
                                                                   {"header: last point", 4},
                                                                   {"header: left and bottom edges", 4},
                                                                   {"header bytes 0x39-0xFB", 195},
                                                                   {"header: end of the stitch data", 4}};
  for (const auto& [name, size] : fields) layout.Add(name, size);
  if (layout.Stopped() || layout.At() != XxxStitchStart) return layout.Rest();
  // The last header field, at 0x100 - 4 = 0xFC, holds the little-endian offset where the stitch
  // data stops and the end marker begins.
  const std::size_t end = LoadLE(layout.Bytes().data() + XxxStitchStart - 4, 4);
  layout.AddUpTo("stitch data", end, true);
  layout.Trailing("thread table");
}

}  // namespace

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
          .readStitches = ReadXxxStitches,
          .layOut = LayOutXxx};
}

}  // namespace moraveen
