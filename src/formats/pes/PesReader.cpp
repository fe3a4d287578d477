#include "formats/pes/PesReader.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "formats/ByteReader.h"
#include "formats/ReadPattern.h"
#include "formats/pec/PecReader.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

constexpr std::size_t HeaderStart = 12;                  // after the signature and the PEC section's offset
constexpr std::size_t Version6Fields = 36 + 1 + 24 + 6;  // settings, the transform, three words
constexpr std::size_t AppendixIndexRoom = 128;
constexpr std::size_t AppendixBytesPerColor = 144;

// A length byte and that many bytes of text.
std::string ByteString(ByteReader& in, std::string_view field) {
  const std::uint32_t length = in.u8(field);
  const auto text = in.take(length, field);
  return std::string(text.begin(), text.end());
}

struct Version6Part {
  std::string name, category, author, keywords, comments;
  std::vector<std::shared_ptr<EmbThread>> threads;
};

// The version 6 header up to its thread list; it must lie before the PEC section.
Version6Part ReadVersion6Part(std::span<const std::uint8_t> bytes, std::size_t pecStart,
                              const std::string& name) {
  ByteReader in(bytes.first(pecStart), name, HeaderStart);
  in.take(4, "header");
  Version6Part part;
  part.name = ByteString(in, "design name");
  part.category = ByteString(in, "category");
  part.author = ByteString(in, "author");
  part.keywords = ByteString(in, "keywords");
  part.comments = ByteString(in, "comments");
  in.take(Version6Fields, "header");
  const std::uint32_t count = in.u16LE("thread count");
  for (std::uint32_t k = 0; k < count; ++k) {
    std::string catalog = ByteString(in, "thread");
    const auto rgb = in.take(4, "thread colour");
    in.u32LE("thread");
    std::string description = ByteString(in, "thread");
    std::string brand = ByteString(in, "thread");
    std::string chart = ByteString(in, "thread");
    auto thread =
        std::make_shared<EmbThread>(EmbThread::FromRgb(rgb[0], rgb[1], rgb[2], description, catalog));
    thread->SetBrand(brand);
    thread->SetChart(chart);
    part.threads.push_back(std::move(thread));
  }
  return part;
}

// A version 6 file ends with the header's colour indices again (in 128 bytes), 144 bytes per
// thread, the colour of each thread in 3 bytes and 00 00. The colours are those of the design's
// threads; none when the end does not hold the indices of the section.
std::vector<std::uint32_t> AppendixColors(std::span<const std::uint8_t> bytes, std::size_t pecStart,
                                          const std::vector<std::int32_t>& indices) {
  const std::size_t n = indices.size();
  const std::size_t length = AppendixIndexRoom + n * (AppendixBytesPerColor + 3) + 2;
  if (n == 0 || bytes.size() < pecStart + length) return {};
  const std::size_t at = bytes.size() - length;
  if (bytes[at] != n - 1 || !std::equal(indices.begin(), indices.end(), bytes.begin() + at + 1,
                                        [](std::int32_t index, std::uint8_t b) { return index == b; }))
    return {};
  std::vector<std::uint32_t> colors;
  for (std::size_t k = 0, c = bytes.size() - 2 - 3 * n; k < n; ++k, c += 3)
    colors.push_back(std::uint32_t{bytes[c]} | std::uint32_t{bytes[c + 1]} << 8 |
                     std::uint32_t{bytes[c + 2]} << 16);
  return colors;
}

}  // namespace

std::unique_ptr<EmbPattern> ReadPesData(std::span<const std::uint8_t> bytes,
                                        const std::string& nameForMessages) {
  ByteReader in(bytes, nameForMessages);
  const auto signature = in.take(8, "signature");
  const std::string_view text(reinterpret_cast<const char*>(signature.data()), signature.size());
  if (!text.starts_with("#PES")) in.fail("signature", "does not start with #PES", 0);
  PecSectionPattern section = ReadPecSection(bytes, nameForMessages);
  auto pattern = std::move(section.pattern);
  if (text != "#PES0060") return pattern;
  const std::size_t pecStart = in.u32LE("PEC section offset");
  Version6Part part = ReadVersion6Part(bytes, pecStart, nameForMessages);
  if (part.threads.size() == pattern->ThreadList.size()) {
    pattern->ThreadList = std::move(part.threads);
  } else {
    // A truncated file lists the whole PEC thread set; its end still holds the design's colours.
    const std::vector<std::uint32_t> colors = AppendixColors(bytes, pecStart, section.colorIndices);
    if (!colors.empty()) {
      pattern->ThreadList.clear();
      for (std::uint32_t rgb : colors) pattern->ThreadList.push_back(ThreadOfRgb(rgb));
    }
  }
  pattern->name = part.name;
  pattern->category = part.category;
  pattern->author = part.author;
  pattern->keywords = part.keywords;
  pattern->comments = part.comments;
  return pattern;
}

}  // namespace moraveen
