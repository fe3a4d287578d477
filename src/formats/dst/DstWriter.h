#pragma once

// DST files (Tajima): a 512-byte text header, then one 3-byte record per needle move, relative to
// the centre of the design, y up. No colours: the machine stops at each colour change.

#include "formats/EmbWriter.h"

namespace moraveen {

class DstWriter : public EmbWriter {
 public:
  using EmbWriter::Write;
  // The file lists no threads.
  bool NeedsThreadPerBlock() const override { return false; }

 protected:
  // The label is the base name of the pattern's target file (`filename`).
  void Write() override;
};

}  // namespace moraveen
