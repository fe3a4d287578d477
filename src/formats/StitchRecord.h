#pragma once

// What a reader of written stitch data gives back: one entry per record of the file, with the
// needle position the record reaches.

#include <cstdint>
#include <functional>

namespace moraveen {

// A Trim cuts the thread where the needle stands; the jump it shortens follows it.
enum class StitchCommand : std::uint8_t { Stitch, Jump, ColorChange, End, Trim };

struct StitchRecord {
  // Absolute position in the file's own unit and axes (each reader states them).
  std::int64_t x = 0;
  std::int64_t y = 0;
  StitchCommand command = StitchCommand::Stitch;
  friend bool operator==(const StitchRecord&, const StitchRecord&) = default;
};

// Takes the records of a file one by one, so that millions of them need not be stored.
using StitchSink = std::function<void(const StitchRecord&)>;

}  // namespace moraveen
