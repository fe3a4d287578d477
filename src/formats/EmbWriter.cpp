#include "formats/EmbWriter.h"

#include "common/Error.h"
#include "stitches/Interfaces.h"

namespace moraveen {

void EmbWriter::Write(const EmbPattern& pattern_, std::vector<std::uint8_t>& stream_) {
  // Offsets written into the file count from the start of the stream.
  if (!stream_.empty() || position != 0)
    throw Error("An embroidery writer writes one file into an empty stream");
  SetStream(stream_);
  pattern = &pattern_;
  try {
    Write();
  } catch (...) {
    // A refused design leaves nothing behind.
    stream_.clear();
    throw;
  }
}

void EmbWriter::Write(const EmbPattern& pattern_, ByteSink& sink) {
  if (position != 0) throw Error("An embroidery writer writes one file into an empty stream");
  SetSink(sink);
  pattern = &pattern_;
  Write();
  drain();
}

void NormalizeForWriter(EmbPattern& pattern, const Writer& writer) {
  if (writer.NeedsThreadPerBlock()) pattern.FixColorCount();
}

bool NormalizedForWriter(const EmbPattern& pattern, const Writer& writer) {
  return !writer.NeedsThreadPerBlock() || pattern.getThreadCount() >= pattern.ColorBlockCount();
}

}  // namespace moraveen
