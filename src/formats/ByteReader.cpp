/*
 * Reads little- and big-endian integers and raw byte ranges from a span while advancing a
 * position. Any read or seek past the end becomes an UnreadableContent error naming the format,
 * the field and an offset. Every typed read goes through need, which checks before it advances, so
 * a refused read leaves the position where it was.
 */
#include "formats/ByteReader.h"

#include "common/ByteOrder.h"
#include "common/Error.h"

namespace moraveen {

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, std::string_view format, std::size_t offset)
    : bytes(bytes), format(format), pos(offset) {
  // An offset equal to the size is allowed: the reader then starts at its end.
  if (offset > bytes.size())
    fail("start", "lies beyond the end of the " + std::to_string(bytes.size()) + " bytes", offset);
}

const std::uint8_t* ByteReader::need(std::size_t count, std::string_view field) {
  // Comparing with left() rather than pos + count cannot overflow. With 1 byte left and count 2,
  // the message reads "ends after 1 of 2 bytes".
  if (left() < count) {
    fail(field, "ends after " + std::to_string(left()) + " of " + std::to_string(count) + " bytes", pos);
  }
  const std::uint8_t* at = bytes.data() + pos;
  pos += count;
  return at;
}

std::uint32_t ByteReader::u16LE(std::string_view field) {
  return static_cast<std::uint32_t>(LoadLE(need(2, field), 2));
}
std::uint32_t ByteReader::u16BE(std::string_view field) {
  return static_cast<std::uint32_t>(LoadBE(need(2, field), 2));
}
std::uint32_t ByteReader::u24LE(std::string_view field) {
  return static_cast<std::uint32_t>(LoadLE(need(3, field), 3));
}
std::uint32_t ByteReader::u32LE(std::string_view field) {
  return static_cast<std::uint32_t>(LoadLE(need(4, field), 4));
}

std::int32_t ByteReader::s24LE(std::string_view field) {
  const std::uint32_t v = u24LE(field);
  // Bit 23 is the sign: 0xFFFFFF gives -1 and 0x800000 gives -8388608.
  return (v & 0x800000u) != 0 ? static_cast<std::int32_t>(v) - 0x1000000 : static_cast<std::int32_t>(v);
}

std::span<const std::uint8_t> ByteReader::take(std::size_t count, std::string_view field) {
  return {need(count, field), count};
}

std::uint8_t ByteReader::peek(std::string_view field) const {
  if (atEnd()) fail(field, "is missing: the data ends", pos);
  return bytes[pos];
}

void ByteReader::seek(std::size_t offset, std::string_view field) {
  if (offset > bytes.size()) {
    fail(field,
         "offset " + std::to_string(offset) + " lies beyond the end of the " + std::to_string(bytes.size()) +
             " bytes",
         pos);
  }
  pos = offset;
}

void ByteReader::fail(std::string_view field, std::string_view problem, std::size_t at) const {
  throw UnreadableContent(std::string(format), field, problem, at);
}

}  // namespace moraveen
