/*
 * Reads little-endian values from a byte span without failing on a short file. ReadLE and Take
 * clamp at the end and leave the cursor there, so every later read gives zero or empty. Only
 * ReadString throws, through Fail, and only for a string length outside 0..kMaxStringBytes.
 */
#include "design/DesignStream.h"

#include <algorithm>
#include <bit>

#include "common/ByteOrder.h"
#include "common/Error.h"
#include "common/TextCodec.h"

namespace moraveen {

// The stored bytes b0 b1 b2 are moved so that b0 lands in bits 16..23 and b2 in the low byte, with
// alpha set to 0xFF. For example, 0x00332211 gives 0xFF112233.
TAlphaColor PackedToAlphaColor(std::uint32_t packed) {
  const std::uint32_t red = packed & 0xFF;
  const std::uint32_t green = (packed >> 8) & 0xFF;
  const std::uint32_t blue = (packed >> 16) & 0xFF;
  return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

DesignStream::DesignStream(std::span<const std::uint8_t> bytes, std::string name)
    : bytes_(bytes), name_(std::move(name)) {}

std::uint64_t DesignStream::ReadLE(std::size_t size) {
  // The bytes left are compared against size, so the check cannot overflow. A value that is only
  // partly present is dropped whole and reads as 0.
  if (bytes_.size() - pos_ < size) {
    pos_ = bytes_.size();
    return 0;
  }
  const std::uint64_t value = LoadLE(bytes_.data() + pos_, size);
  pos_ += size;
  return value;
}

std::int32_t DesignStream::ReadInt32() { return static_cast<std::int32_t>(ReadLE(4)); }
std::uint16_t DesignStream::ReadUInt16() { return static_cast<std::uint16_t>(ReadLE(2)); }
std::uint32_t DesignStream::ReadUInt32() { return static_cast<std::uint32_t>(ReadLE(4)); }
// The eight bytes are taken as a double's bit pattern, not converted numerically.
double DesignStream::ReadDouble() { return std::bit_cast<double>(ReadLE(8)); }
TAlphaColor DesignStream::ReadColor() { return PackedToAlphaColor(ReadUInt32()); }

TBlockHeader DesignStream::ReadBlockHeader() {
  TBlockHeader header;
  const auto raw = Take(16);
  // A header cut off by the end gets none of its bytes copied in.
  if (raw.size() < 16) return header;
  std::copy_n(raw.begin(), 4, header.ID.begin());
  header.version = raw[4];
  header.compression = raw[5];
  header.subblocktype = raw[6];
  header.unused = raw[7];
  header.LLength = static_cast<std::int32_t>(LoadLE(raw.data() + 8, 4));
  header.PLength = static_cast<std::int32_t>(LoadLE(raw.data() + 12, 4));
  return header;
}

std::string DesignStream::ReadString(std::string_view field) {
  // The position is recorded before the length is read, so errors point at the length field.
  const std::size_t at = pos_;
  const std::int32_t count = ReadInt32();
  if (count < 0) Fail(field, "string length " + std::to_string(count) + " is negative", at);
  if (count > kMaxStringBytes) {
    Fail(field, "string length " + std::to_string(count) + " exceeds " + std::to_string(kMaxStringBytes), at);
  }
  const auto raw = Take(static_cast<std::size_t>(count));
  // A cut-off string reads as empty rather than partial; Take has already put the cursor at the
  // end.
  if (raw.size() < static_cast<std::size_t>(count)) return {};
  return DecodeCodePage(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

std::span<const std::uint8_t> DesignStream::Take(std::size_t count) {
  const std::size_t available = std::min(count, bytes_.size() - pos_);
  const auto taken = bytes_.subspan(pos_, available);
  // For example, with 10 bytes and pos 6, Take(8) returns bytes 6..9 and leaves pos at 10.
  pos_ = count > available ? bytes_.size() : pos_ + available;
  return taken;
}

void DesignStream::Fail(std::string_view field, std::string_view problem, std::size_t at) const {
  throw UnreadableContent(name_, field, problem, at);
}

}  // namespace moraveen
