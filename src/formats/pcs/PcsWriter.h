#pragma once

// PCS files: 16 colour slots, one 9-byte record per stitch point with absolute coordinates in
// sixths of a millimetre (y upwards from the bottom of a 115 mm hoop), and the design name.

#include <cstdint>

#include "formats/EmbWriter.h"

namespace moraveen {

class PcsWriter : public EmbWriter {
 public:
  using EmbWriter::Write;
  // Each colour block takes the next of the 16 colour slots.
  bool NeedsThreadPerBlock() const override { return true; }

 protected:
  void Write() override;

 private:
  // Refuses, before a byte is written, a design whose coordinates or stitch count the fields
  // cannot hold.
  void checkFits() const;
};

}  // namespace moraveen
