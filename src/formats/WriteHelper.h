#pragma once

// Byte-order writes into an in-memory byte stream, with place holders that are patched once the
// value they stand for is known. Bound to a sink instead, the stream is only a buffer that is
// handed on in large pieces, so a file of any size is written without being held whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/ByteSink.h"

namespace moraveen {

class WriteHelper {
 public:
  WriteHelper() = default;
  explicit WriteHelper(std::vector<std::uint8_t>& Astream) { SetStream(Astream); }
  virtual ~WriteHelper() = default;

  // Binds the stream; `position` is not reset, so a helper serves one output only.
  void SetStream(std::vector<std::uint8_t>& Astream);
  // Writes into `sink` through a buffer of the helper's own; `drain` hands on what is left.
  void SetSink(ByteSink& sink);
  void drain();
  // Room for a file of about `bytes` bytes, when the whole file is kept in memory.
  void expectSize(std::size_t bytes);

  void writeInt8(std::int32_t value) { put(static_cast<std::uint8_t>(value)); }
  void writeInt16LE(std::int32_t value);
  void writeInt16BE(std::int32_t value);
  void writeInt24LE(std::int32_t value);
  void writeInt24BE(std::int32_t value);
  void writeInt32LE(std::int32_t value);
  void writeInt32(std::int32_t value) { writeInt32LE(value); }
  void writeInt32BE(std::int32_t value);
  // Any NaN is written as the one quiet NaN 0x7FC00000.
  void writeISingle32LE(float value);

  void write(std::span<const std::uint8_t> Bytes) {
    stream->insert(stream->end(), Bytes.begin(), Bytes.end());
    position += static_cast<std::int32_t>(Bytes.size());
    if (sink_ != nullptr && stream->size() >= kDrainBytes) drain();
  }
  // UTF-8, cut to as many bytes as the text has UTF-16 code units, so fixed-width fields never grow.
  void write(std::string_view str);

  // Reserves `skip` zero bytes at the current position; they are patched later.
  void space_holder(std::int32_t skip);
  void writeSpaceHolder16LE(std::int32_t value, std::int32_t SeekPosition);
  void writeSpaceHolder24LE(std::int32_t value, std::int32_t SeekPosition);
  void writeSpaceHolder32LE(std::int32_t value, std::int32_t SeekPosition);
  void writeSpaceHolder32BE(std::int32_t value, std::int32_t SeekPosition);

  std::int32_t tell() const { return position; }

  // The number of UTF-16 code units of a UTF-8 text: the width `write` gives it.
  static std::size_t utf16Length(std::string_view str);
  // The first `units` UTF-16 code units of a UTF-8 text (a character is never split).
  static std::string leftUtf16(std::string_view str, std::size_t units);
  // The text cut to `width` UTF-16 code units and padded with spaces to that width ("%-Ns").
  static std::string fixedWidth(std::string_view str, std::size_t width);

 protected:
  std::vector<std::uint8_t>* stream = nullptr;
  std::int32_t position = 0;

 private:
  static constexpr std::size_t kDrainBytes = 1 << 20;

  void put(std::uint8_t byte) {
    stream->push_back(byte);
    ++position;
    if (sink_ != nullptr && stream->size() >= kDrainBytes) drain();
  }
  // The low `size` bytes of the value, in the order `store` gives them, at the end or in place
  // of the bytes from `SeekPosition` on.
  void writeOrdered(std::int32_t value, std::size_t size,
                    void (*store)(std::uint8_t*, std::uint64_t, std::size_t));
  void patchOrdered(std::int32_t value, std::size_t size,
                    void (*store)(std::uint8_t*, std::uint64_t, std::size_t), std::int32_t SeekPosition);

  ByteSink* sink_ = nullptr;
  std::vector<std::uint8_t> buffer_;  // the stream while writing into a sink
  std::uint64_t drained_ = 0;         // bytes handed to the sink
};

// Collects the many small writes of a hot loop in a local buffer and hands them to the helper in
// large pieces. `tell` of the helper lags behind until `flush`, which must end the batch.
class ByteBatch {
 public:
  explicit ByteBatch(WriteHelper& out) : out(out) {}
  ByteBatch(const ByteBatch&) = delete;
  ByteBatch& operator=(const ByteBatch&) = delete;

  void writeInt8(std::int32_t value) {
    room(1);
    buffer[used++] = static_cast<std::uint8_t>(value);
  }
  void writeInt16LE(std::int32_t value) {
    room(2);
    buffer[used++] = static_cast<std::uint8_t>(value);
    buffer[used++] = static_cast<std::uint8_t>(value >> 8);
  }
  void writeInt16BE(std::int32_t value) {
    room(2);
    buffer[used++] = static_cast<std::uint8_t>(value >> 8);
    buffer[used++] = static_cast<std::uint8_t>(value);
  }
  void writeInt24LE(std::int32_t value) {
    room(3);
    buffer[used++] = static_cast<std::uint8_t>(value);
    buffer[used++] = static_cast<std::uint8_t>(value >> 8);
    buffer[used++] = static_cast<std::uint8_t>(value >> 16);
  }
  void write(std::span<const std::uint8_t> bytes) {
    flush();
    out.write(bytes);
  }
  void flush() {
    out.write(std::span<const std::uint8_t>(buffer.data(), used));
    used = 0;
  }

 private:
  void room(std::size_t n) {
    if (used + n > buffer.size()) flush();
  }

  WriteHelper& out;
  std::array<std::uint8_t, 8192> buffer;
  std::size_t used = 0;
};

}  // namespace moraveen
