#pragma once

// The embroidery object of a full PES file: "CEmbOne" with the design's bounds and its place in
// the hoop, then "CSewSeg" with the stitches as runs and jumps and a log of the colour changes.

#include <cstdint>
#include <memory>
#include <vector>

namespace moraveen {

class EmbPattern;
class EmbThread;
class WriteHelper;

// The stitch list's bounds relative to its centre, and the centre, in 32-bit floats.
struct PesObjectBounds {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  float cx = 0;
  float cy = 0;

  float width() const { return right - left; }
  float height() const { return bottom - top; }

  static PesObjectBounds Of(const EmbPattern& pattern);
};

struct PesSewResult {
  std::int32_t segmentCount = 0;
  // Two integers per colour change: the index of the first segment in the new colour, its colour.
  std::vector<std::int32_t> colorLog;
};

// Refuses, before a byte is written, a design whose object a 16-bit field cannot hold: its size,
// the points measured from its edges, the start of a leading jump, the number of segments.
void CheckPesEmbObject(const EmbPattern& pattern, const PesObjectBounds& bounds);

// Writes the object for a non-empty stitch list; segment colours are indices into `references`.
// A run of more stitches than a segment holds goes on in the next segment.
// A colour change without a thread left in the pattern's thread list is an Error.
PesSewResult WritePesEmbObject(WriteHelper& out, const EmbPattern& pattern, const PesObjectBounds& bounds,
                               const std::vector<std::shared_ptr<EmbThread>>& references);

}  // namespace moraveen
