#pragma once

// Small builders for the writer tests: a pattern from a list of points and thread colours, and the
// bytes a writer makes of it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UWriteClasses/EmbWriter.h"
#include "UWriteClasses/Interfaces.h"
#include "app/uTargetCore.h"

namespace moraveen::testing {

using Bytes = std::vector<std::uint8_t>;

struct Pt {
  double x = 0;
  double y = 0;
  std::int32_t cmd = STITCH;
};

inline TTargetSettings DefaultSettings() {
  TTargetSettings settings;
  settings.SetWidthOfCrosses(3.0f);
  settings.SetHeightOfCrosses(3.0f);
  settings.SetThreadThik(0.3f);
  return settings;
}

inline std::unique_ptr<EmbPattern> MakePattern(const std::vector<Pt>& points,
                                               const std::vector<TAlphaColor>& colors = {}) {
  auto pattern = std::make_unique<EmbPattern>(DefaultSettings());
  for (const Pt& p : points) pattern->addStitchAbs(p.x, p.y, p.cmd);
  for (TAlphaColor c : colors) pattern->ThreadList.push_back(std::make_shared<EmbThread>(c));
  return pattern;
}

// A pattern whose points follow one another by the given moves, starting at `start`.
inline std::vector<Pt> ByMoves(Pt start, const std::vector<Pt>& moves) {
  std::vector<Pt> points{start};
  for (const Pt& m : moves) points.push_back({points.back().x + m.x, points.back().y + m.y, m.cmd});
  return points;
}

template <typename W>
Bytes Encode(EmbPattern& pattern) {
  W writer;
  Bytes bytes;
  static_cast<Writer&>(writer).Write(pattern, bytes);
  return bytes;
}

inline Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
               bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

inline Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline std::int32_t Int32LE(const Bytes& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

inline std::int32_t Int16LE(const Bytes& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace moraveen::testing
