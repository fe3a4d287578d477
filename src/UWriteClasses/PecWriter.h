#pragma once

// PEC files: "#PEC0001" and one PEC section (512-byte header with the PEC colour indices, the
// stitch block, the thumbnails). The PES writer appends the same section through Write_pec.

#include <cstdint>
#include <vector>

#include "UWriteClasses/EmbWriter.h"
#include "design/UTypes.h"

namespace moraveen {

class PecWriter : public EmbWriter {
 public:
  PecWriter();
  using EmbWriter::Write;

  // What the header wrote: the colour-index list (n - 1, then one PEC index per thread; empty
  // without threads) and the colour of each thread of the pattern's thread list.
  struct ColorLists {
    std::vector<std::int32_t> indices;
    std::vector<TAlphaColor> colors;
  };

  // Tops up the pattern's threads to one per colour block, then header, stitch block, thumbnails.
  ColorLists Write_pec();
  ColorLists Write_pec_header();
  void Write_pec_block();
  void encodeStitches();
  void writeThumbnails();

  static std::uint16_t encode_long_form(std::int32_t value) {
    return static_cast<std::uint16_t>((value & 0x0FFF) | 0x8000);
  }
  static std::uint16_t flagJump(std::uint16_t longForm) {
    return static_cast<std::uint16_t>(longForm | 0x2000);
  }

 protected:
  void Write() override;

 private:
  static void writeStitchMove(ByteBatch& out, std::int32_t dx, std::int32_t dy, bool& jumpPending);
  static void writeJumpMove(ByteBatch& out, std::int32_t dx, std::int32_t dy);
};

}  // namespace moraveen
