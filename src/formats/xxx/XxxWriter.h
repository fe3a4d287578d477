#pragma once

// XXX files: a 252-byte header, the stitches as relative moves from the centre of a
// 250 x 450 mm hoop with escapes for jumps and colour changes, an end marker, a colour table.

#include <cstdint>

#include "formats/EmbWriter.h"

namespace moraveen {

class XxxWriter : public EmbWriter {
 public:
  using EmbWriter::Write;
  // The colour table lists the pattern's threads as they are.
  bool NeedsThreadPerBlock() const override { return false; }

 protected:
  void Write() override;

 private:
  // Refuses, before a byte is written, a design whose size or position a 16-bit field cannot hold.
  void checkFits() const;
  void writeHeader();
  void encodeStitches();
  void writeColorTable();
};

}  // namespace moraveen
