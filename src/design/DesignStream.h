#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "design/UTypes.h"
#include "design/xkvFile.h"

namespace moraveen {

// A little-endian cursor over the bytes of a design file. A file that ends early is not an
// error: every value that lies wholly or partly beyond the end reads as zero and leaves the
// cursor at the end.
class DesignStream {
 public:
  static constexpr std::int32_t kMaxStringBytes = 9999;

  // `name` is the file name that error messages start with.
  DesignStream(std::span<const std::uint8_t> bytes, std::string name);

  std::int32_t ReadInt32();
  std::uint16_t ReadUInt16();
  std::uint32_t ReadUInt32();
  double ReadDouble();
  // A packed colour (red in the first byte), converted to an opaque TAlphaColor.
  TAlphaColor ReadColor();
  TBlockHeader ReadBlockHeader();
  // An int32 byte count and that many bytes of code-page text, as UTF-8. A count outside
  // 0..9999 throws Error naming `field`; text cut off by the end of the file reads as empty.
  std::string ReadString(std::string_view field);
  // The next `count` bytes, or the bytes left when fewer remain; moves past them.
  std::span<const std::uint8_t> Take(std::size_t count);

  std::size_t offset() const { return pos_; }
  bool atEnd() const { return pos_ >= bytes_.size(); }
  std::size_t size() const { return bytes_.size(); }
  const std::string& name() const { return name_; }

  // Throws Error "<file>: <field>: <problem> (offset 0x<at>)".
  [[noreturn]] void Fail(std::string_view field, std::string_view problem, std::size_t at) const;

 private:
  // Little-endian value of `size` bytes, or 0 (and the cursor at the end) when they run out.
  std::uint64_t ReadLE(std::size_t size);

  std::span<const std::uint8_t> bytes_;
  std::string name_;
  std::size_t pos_ = 0;
};

// 0xFF000000 + b0*0x10000 + b1*0x100 + b2 from the stored bytes b0 b1 b2 b3 (read little-endian).
TAlphaColor PackedToAlphaColor(std::uint32_t packed);

}  // namespace moraveen
