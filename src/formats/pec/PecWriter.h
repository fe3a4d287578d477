#pragma once

// PEC files: "#PEC0001" and one PEC section (512-byte header with the PEC colour indices, the
// stitch block, the thumbnails). The PES writer appends the same section through Write_pec.

#include <cstdint>
#include <future>
#include <string_view>
#include <vector>

#include "design/UTypes.h"
#include "formats/EmbWriter.h"

namespace moraveen {

class PecWriter : public EmbWriter {
 public:
  using EmbWriter::Write;
  // The header holds a PEC colour per thread, and PES files log a thread per colour change.
  bool NeedsThreadPerBlock() const override { return true; }

  // What the header wrote: the colour-index list (n - 1, then one PEC index per thread; empty
  // without threads) and the colour of each thread of the pattern's thread list.
  struct ColorLists {
    std::vector<std::int32_t> indices;
    std::vector<TAlphaColor> colors;
  };

  // Header, stitch block, thumbnails; PreparePec has run before.
  ColorLists Write_pec();
  ColorLists Write_pec_header();
  // Writes the block header and the stitch data.
  void Write_pec_block();
  // The icons that end the section: the whole design, then one per run of blocks of one colour.
  std::vector<std::uint8_t> drawThumbnails() const;

  static std::uint16_t encode_long_form(std::int32_t value) {
    return static_cast<std::uint16_t>((value & 0x0FFF) | 0x8000);
  }
  static std::uint16_t flagJump(std::uint16_t longForm) {
    return static_cast<std::uint16_t>(longForm | 0x2000);
  }
  // Machines read one of the two flag bits as the trim and the other as the jump: a trimmed jump
  // sets both.
  static std::uint16_t flagTrim(std::uint16_t longForm) {
    return static_cast<std::uint16_t>(longForm | 0x1000);
  }

 protected:
  void Write() override;
  // Before a byte is written: refuses a design whose size, origin or threads the PEC section's
  // fields cannot hold (the message names `format`, the file's format). Stitch data too long for
  // its length field is refused once it is encoded.
  void PreparePec(std::string_view format);
  // After PreparePec: encodes the stitch data on another thread meanwhile, for a writer that
  // writes something else before the PEC section.
  void EncodeStitchDataAhead();

 private:
  void encodeStitches(ByteBatch& out) const;

  std::string_view formatName = "PEC";
  std::future<std::vector<std::vector<std::uint8_t>>> stitchDataAhead;
};

}  // namespace moraveen
