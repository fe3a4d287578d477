#pragma once

// A strict cursor over the bytes of an embroidery file, for the readers of the written formats:
// a value that does not lie wholly within the bytes is refused with an Error naming the format,
// the field and its offset.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace moraveen {

class ByteReader {
 public:
  // `format` starts every message: "PEC: stitch record: ends after 1 of 2 bytes (offset 0x214)".
  ByteReader(std::span<const std::uint8_t> bytes, std::string_view format, std::size_t offset = 0);

  std::uint32_t u8(std::string_view field) { return static_cast<std::uint32_t>(*need(1, field)); }
  std::uint32_t u16LE(std::string_view field);
  std::uint32_t u16BE(std::string_view field);
  std::int32_t s16LE(std::string_view field) { return static_cast<std::int16_t>(u16LE(field)); }
  std::int32_t s24LE(std::string_view field);
  std::uint32_t u24LE(std::string_view field);
  std::uint32_t u32LE(std::string_view field);
  // The next `count` bytes.
  std::span<const std::uint8_t> take(std::size_t count, std::string_view field);
  // The next byte, without moving.
  std::uint8_t peek(std::string_view field) const;
  void seek(std::size_t offset, std::string_view field);

  std::size_t offset() const { return pos; }
  std::size_t size() const { return bytes.size(); }
  std::size_t left() const { return bytes.size() - pos; }
  bool atEnd() const { return pos == bytes.size(); }

  // Throws Error "<format>: <field>: <problem> (offset 0x<at>)".
  [[noreturn]] void fail(std::string_view field, std::string_view problem, std::size_t at) const;

 private:
  const std::uint8_t* need(std::size_t count, std::string_view field);

  std::span<const std::uint8_t> bytes;
  std::string_view format;
  std::size_t pos = 0;
};

}  // namespace moraveen
