#include "formats/WriteHelper.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "common/ByteOrder.h"

namespace moraveen {

void WriteHelper::SetStream(std::vector<std::uint8_t>& Astream) {
  stream = &Astream;
  original = &Astream;
  cursor = Astream.size();
}

// A write beyond the end fills the gap with zero bytes; a write inside overwrites.
void WriteHelper::putAt(std::uint8_t byte) {
  if (cursor >= stream->size()) stream->resize(cursor, 0);
  if (cursor == stream->size()) {
    stream->push_back(byte);
  } else {
    (*stream)[cursor] = byte;
  }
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
  store(bytes, static_cast<std::uint32_t>(value), size);
  for (std::size_t i = 0; i < size; ++i) put(bytes[i]);
}

void WriteHelper::writeISingle32LE(float value) {
  const std::uint32_t bits = std::isnan(value) ? 0x7FC00000u : std::bit_cast<std::uint32_t>(value);
  writeInt32LE(static_cast<std::int32_t>(bits));
}

void WriteHelper::write(std::span<const std::uint8_t> Bytes) {
  if (cursor == stream->size()) {
    stream->insert(stream->end(), Bytes.begin(), Bytes.end());
    cursor += Bytes.size();
    position += static_cast<std::int32_t>(Bytes.size());
    return;
  }
  for (std::uint8_t b : Bytes) put(b);
}

std::size_t WriteHelper::utf16Length(std::string_view str) {
  std::size_t units = 0;
  for (unsigned char c : str) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += c >= 0xF0 ? 2 : 1;        // outside the basic plane: a surrogate pair
  }
  return std::min(units, str.size());
}

std::string WriteHelper::leftUtf16(std::string_view str, std::size_t units) {
  std::size_t taken = 0;
  std::size_t end = 0;
  while (end < str.size()) {
    const auto lead = static_cast<unsigned char>(str[end]);
    const std::size_t width = lead >= 0xF0 ? 2 : 1;
    if (taken + width > units) break;
    taken += width;
    ++end;
    while (end < str.size() && (static_cast<unsigned char>(str[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(str.substr(0, end));
}

std::string WriteHelper::fixedWidth(std::string_view str, std::size_t width) {
  std::string text = leftUtf16(str, width);
  text.append(width - utf16Length(text), ' ');
  return text;
}

void WriteHelper::write(std::string_view str) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(str.data());
  write(std::span<const std::uint8_t>(bytes, utf16Length(str)));
}

void WriteHelper::space_holder(std::int32_t skip) {
  cursor += static_cast<std::size_t>(skip);
  if (cursor > stream->size()) stream->resize(cursor, 0);
  position += skip;
}

template <typename Patch>
void WriteHelper::patchAt(std::int32_t SeekPosition, Patch patch) {
  const std::size_t keptCursor = cursor;
  const std::int32_t keptPosition = position;
  cursor = static_cast<std::size_t>(SeekPosition);
  patch();
  position = keptPosition;
  cursor = keptCursor;
}

void WriteHelper::writeSpaceHolder16LE(std::int32_t value, std::int32_t SeekPosition) {
  patchAt(SeekPosition, [&] { writeInt16LE(value); });
}

void WriteHelper::writeSpaceHolder24LE(std::int32_t value, std::int32_t SeekPosition) {
  patchAt(SeekPosition, [&] { writeInt24LE(value); });
}

void WriteHelper::writeSpaceHolder32LE(std::int32_t value, std::int32_t SeekPosition) {
  patchAt(SeekPosition, [&] { writeInt32LE(value); });
}

void WriteHelper::writeSpaceHolder32BE(std::int32_t value, std::int32_t SeekPosition) {
  patchAt(SeekPosition, [&] { writeInt32BE(value); });
}

}  // namespace moraveen
