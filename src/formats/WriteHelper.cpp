/*
 * Appends integers, floats and text to a byte vector while counting the position, and later
 * patches place holders at earlier offsets. Bound to a sink, the vector is an internal buffer
 * handed on once it reaches 1 MiB. drained_ counts the bytes already handed on, so a patch either
 * rewrites the buffer or asks the sink to patch bytes it holds. SetStream or SetSink must come
 * before any write.
 */
#include "formats/WriteHelper.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "common/ByteOrder.h"

namespace moraveen {

void WriteHelper::SetStream(std::vector<std::uint8_t>& Astream) { stream = &Astream; }

void WriteHelper::SetSink(ByteSink& sink) {
  sink_ = &sink;
  buffer_.clear();
  // Headroom past the drain threshold, so a buffer that fills up to it by small writes is not
  // reallocated on the way.
  buffer_.reserve(kDrainBytes + 4096);
  stream = &buffer_;
}

void WriteHelper::drain() {
  if (sink_ == nullptr) return;
  sink_->append(*stream);
  // The running total lets patchOrdered tell a file offset in the sink from an index in the
  // buffer.
  drained_ += stream->size();
  stream->clear();
}

void WriteHelper::expectSize(std::size_t bytes) {
  // A sink's buffer never holds the whole file, so no room is reserved for it.
  if (sink_ == nullptr) stream->reserve(bytes);
}

void WriteHelper::writeInt16LE(std::int32_t value) { writeOrdered(value, 2, StoreLE); }
void WriteHelper::writeInt16BE(std::int32_t value) { writeOrdered(value, 2, StoreBE); }
void WriteHelper::writeInt24LE(std::int32_t value) { writeOrdered(value, 3, StoreLE); }
void WriteHelper::writeInt24BE(std::int32_t value) { writeOrdered(value, 3, StoreBE); }
void WriteHelper::writeInt32LE(std::int32_t value) { writeOrdered(value, 4, StoreLE); }
void WriteHelper::writeInt32BE(std::int32_t value) { writeOrdered(value, 4, StoreBE); }

void WriteHelper::writeOrdered(std::int32_t value, std::size_t size,
                               void (*store)(std::uint8_t*, std::uint64_t, std::size_t)) {
  std::uint8_t bytes[4];
  // The value goes through uint32, so -1 written with size 3 gives FF FF FF.
  store(bytes, static_cast<std::uint32_t>(value), size);
  for (std::size_t i = 0; i < size; ++i) put(bytes[i]);
}

void WriteHelper::writeISingle32LE(float value) {
  // One fixed NaN pattern keeps the output bytes the same whatever payload the NaN carries.
  const std::uint32_t bits = std::isnan(value) ? 0x7FC00000u : std::bit_cast<std::uint32_t>(value);
  writeInt32LE(static_cast<std::int32_t>(bits));
}

std::size_t WriteHelper::utf16Length(std::string_view str) {
  std::size_t units = 0;
  for (unsigned char c : str) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += c >= 0xF0 ? 2 : 1;        // outside the basic plane: a surrogate pair
  }
  // For malformed text, such as a lone 0xF0 byte counted as 2 units, the min keeps the count
  // within the bytes that write(str) takes.
  return std::min(units, str.size());
}

std::string WriteHelper::leftUtf16(std::string_view str, std::size_t units) {
  std::size_t taken = 0;
  std::size_t end = 0;
  while (end < str.size()) {
    const auto lead = static_cast<unsigned char>(str[end]);
    const std::size_t width = lead >= 0xF0 ? 2 : 1;
    // Example: with units 3, "a" and then a 4-byte character use 3 units, so a following "b" stops
    // the loop with end at 5.
    if (taken + width > units) break;
    taken += width;
    ++end;
    while (end < str.size() && (static_cast<unsigned char>(str[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(str.substr(0, end));
}

std::string WriteHelper::fixedWidth(std::string_view str, std::size_t width) {
  std::string text = leftUtf16(str, width);
  // The cut text has at most width units, so the pad count cannot go below zero.
  text.append(width - utf16Length(text), ' ');
  return text;
}

void WriteHelper::write(std::string_view str) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(str.data());
  write(std::span<const std::uint8_t>(bytes, utf16Length(str)));
}

void WriteHelper::space_holder(std::int32_t skip) {
  for (std::int32_t i = 0; i < skip; ++i) put(0);
}

// A patch lands in the buffer, or in the sink for the bytes already handed on.
void WriteHelper::patchOrdered(std::int32_t value, std::size_t size,
                               void (*store)(std::uint8_t*, std::uint64_t, std::size_t),
                               std::int32_t SeekPosition) {
  std::uint8_t bytes[4];
  store(bytes, static_cast<std::uint32_t>(value), size);
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint64_t at = static_cast<std::uint64_t>(SeekPosition) + i;
    // Example: with 1048576 bytes drained, a 2-byte patch at 1048575 sends its first byte to the
    // sink and its second to buffer index 0.
    if (at < drained_) {
      sink_->patch(at, std::span<const std::uint8_t>(bytes + i, 1));
    } else {
      stream->at(static_cast<std::size_t>(at - drained_)) = bytes[i];
    }
  }
}

void WriteHelper::writeSpaceHolder16LE(std::int32_t value, std::int32_t SeekPosition) {
  patchOrdered(value, 2, StoreLE, SeekPosition);
}

void WriteHelper::writeSpaceHolder24LE(std::int32_t value, std::int32_t SeekPosition) {
  patchOrdered(value, 3, StoreLE, SeekPosition);
}

void WriteHelper::writeSpaceHolder32LE(std::int32_t value, std::int32_t SeekPosition) {
  patchOrdered(value, 4, StoreLE, SeekPosition);
}

void WriteHelper::writeSpaceHolder32BE(std::int32_t value, std::int32_t SeekPosition) {
  patchOrdered(value, 4, StoreBE, SeekPosition);
}

}  // namespace moraveen
