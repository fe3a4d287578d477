#pragma once

// Where an encoder's bytes go: appended in order, with earlier bytes patched once the value they
// stand for is known.

#include <cstdint>
#include <span>

namespace moraveen {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void append(std::span<const std::uint8_t> bytes) = 0;
  // Overwrites bytes appended before, `offset` counting from the first byte appended.
  virtual void patch(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace moraveen
