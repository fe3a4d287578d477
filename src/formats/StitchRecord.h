#pragma once

// What a reader of written stitch data gives back: one entry per record of the file, with the
// needle position the record reaches, and the threads the file stores.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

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

struct StoredThread {
  std::string thread;
  std::string catalog;
};

// What a file stores besides its records, which a reader hands to a sink one by one.
struct WrittenStitches {
  double unitsPerMm = 10;
  // The thread the file stores for each colour stop, in sewing order; a stop the file stores
  // none for has an empty entry or none.
  std::vector<StoredThread> threads;
};

using StitchReader = WrittenStitches (*)(std::span<const std::uint8_t> bytes, const StitchSink& each);

}  // namespace moraveen
