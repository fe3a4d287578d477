#pragma once

// The base of every embroidery writer: the pattern being written, the interface through which a
// caller holds a writer, and the one step that prepares a pattern for a writer.

#include <cstdint>
#include <vector>

#include "formats/WriteHelper.h"

namespace moraveen {

class EmbPattern;

class Writer {
 public:
  virtual ~Writer() = default;
  // Serialises `pattern` into `stream`, which must be empty; a writer serves one output (an Error
  // otherwise). The pattern is only read: NormalizeForWriter has prepared it. A design the format
  // cannot hold is refused with an Error and leaves `stream` empty.
  virtual void Write(const EmbPattern& pattern, std::vector<std::uint8_t>& stream) = 0;
  // The same into `sink`, as the bytes come: the file is never held whole. After a refusal the
  // sink holds part of a file, which the caller drops.
  virtual void Write(const EmbPattern& pattern, ByteSink& sink) = 0;
  // Whether the file lists a thread for every colour block of the stitch list.
  virtual bool NeedsThreadPerBlock() const = 0;
};

// Gives the pattern, once and before it is written, what `writer` needs of it: filler threads up
// to one per colour block for a format that lists them.
void NormalizeForWriter(EmbPattern& pattern, const Writer& writer);
// Whether NormalizeForWriter has nothing left to give the pattern.
bool NormalizedForWriter(const EmbPattern& pattern, const Writer& writer);

class EmbWriter : public WriteHelper, public Writer {
 public:
  void Write(const EmbPattern& pattern, std::vector<std::uint8_t>& stream) override;
  void Write(const EmbPattern& pattern, ByteSink& sink) override;

 protected:
  // The format's serialiser, run once the pattern and stream are bound.
  virtual void Write() = 0;

  const EmbPattern* pattern = nullptr;
};

}  // namespace moraveen
