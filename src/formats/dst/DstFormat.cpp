/*
 * Gives the DST entry of the format table and a map of a DST file's bytes for the layout view: the
 * header's text fields, padding to 512 bytes, the 3-byte records through the first end record, and
 * whatever follows. The map's scan for the end record steps like the reader's loop but looks only
 * for the exact bytes 00 00 F3.
 */
#include "formats/dst/DstFormat.h"

#include <string>

#include "common/ByteOrder.h"
#include "common/FileKinds.h"
#include "formats/RegionLayout.h"
#include "formats/dst/DstReader.h"
#include "formats/dst/DstWriter.h"

namespace moraveen {
namespace {

constexpr std::size_t DstHeaderSize = 512;
constexpr std::size_t DstRecordSize = 3;

void LayOutDst(RegionLayout& layout) {
  // Each field is a label, its value and a carriage return.
  static constexpr std::pair<const char*, std::size_t> fields[] = {{"LA (label)", 20},
                                                                   {"ST (record count)", 11},
                                                                   {"CO (colour changes)", 7},
                                                                   {"+X (extent right)", 9},
                                                                   {"-X (extent left)", 9},
                                                                   {"+Y (extent up)", 9},
                                                                   {"-Y (extent down)", 9},
                                                                   {"AX (last position x)", 10},
                                                                   {"AY (last position y)", 10},
                                                                   {"MX", 10},
                                                                   {"MY", 10},
                                                                   {"PD", 10}};
  for (const auto& [name, size] : fields) layout.Add(std::string("header field ") + name, size);
  // The fields above take 124 bytes (20 + 11 + 7 + four 9s + five 10s), so the padding runs from
  // 124 to 512.
  layout.AddUpTo("header padding", DstHeaderSize);
  // The records up to and including the end record.
  std::size_t end = layout.At();
  const auto bytes = layout.Bytes();
  while (end + DstRecordSize <= bytes.size() &&
         !(bytes[end] == 0x00 && bytes[end + 1] == 0x00 && bytes[end + 2] == 0xF3)) {
    end += DstRecordSize;
  }
  // No end record before the bytes run out, as with a file cut mid-record: everything after the
  // header goes to Rest.
  if (end + DstRecordSize > bytes.size()) return layout.Rest();
  // Ends just past the end record, so the records region includes it; an end record found at 515
  // closes the region at 518.
  layout.AddUpTo("stitch records", end + DstRecordSize, true, DstRecordSize);
  layout.Trailing("after the end record");
}

}  // namespace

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
          .readStitches = ReadDstStitches,
          .layOut = LayOutDst};
}

}  // namespace moraveen
