#pragma once

// Small builders for the writer tests: a pattern from a list of points and thread colours, and the
// bytes a writer makes of it once the pattern is normalised, as the output stage does.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/EmbWriter.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"
#include "support/EmbroideryDecoders.h"

namespace moraveen::test {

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
  auto pattern = std::make_unique<EmbPattern>();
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

// Normalises the pattern for the writer, then writes it into `bytes`; an Error leaves `bytes` as the
// writer left it.
inline void WriteNormalized(Writer& writer, EmbPattern& pattern, Bytes& bytes) {
  NormalizeForWriter(pattern, writer);
  writer.Write(pattern, bytes);
}

inline Bytes Encode(Writer& writer, EmbPattern& pattern) {
  Bytes bytes;
  WriteNormalized(writer, pattern, bytes);
  return bytes;
}

template <typename W>
Bytes Encode(EmbPattern& pattern) {
  W writer;
  return Encode(writer, pattern);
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

// Split jumps count as one jump and zero-length stitches add no position, so a file's moves and
// the pattern's points can be compared as the places the needle reaches.
inline std::vector<Decoded> Reached(const std::vector<Decoded>& list) {
  std::vector<Decoded> out;
  for (const Decoded& d : list) {
    if (!out.empty() && d.cmd == Cmd::Jump && out.back().cmd == Cmd::Jump) {
      out.back() = d;
    } else if (out.empty() || d.cmd != Cmd::Stitch || out.back().x != d.x || out.back().y != d.y) {
      out.push_back(d);
    }
  }
  return out;
}

// The pattern's points rounded up to whole units (where relative moves arrive), up to its first
// END (included when `withEnd`).
inline std::vector<Decoded> PointsOf(const EmbPattern& pattern, bool withEnd) {
  std::vector<Decoded> out;
  for (std::int32_t i = 0; i < pattern.size(); ++i) {
    const std::int32_t c = pattern.getData(i) & 0xFF;
    const Cmd cmd = c == JUMP           ? Cmd::Jump
                    : c == COLOR_CHANGE ? Cmd::ColorChange
                    : c == END          ? Cmd::End
                                        : Cmd::Stitch;
    if (cmd == Cmd::End && !withEnd) break;
    out.push_back({static_cast<std::int64_t>(std::ceil(pattern.getX(i))),
                   static_cast<std::int64_t>(std::ceil(pattern.getY(i))), cmd});
    if (cmd == Cmd::End) break;
  }
  return out;
}

// The pattern's stitch points, rounded up, as PES sew segments hold them: from the left and bottom
// edges of its bounds.
inline std::vector<std::array<int, 2>> StitchesFromEdges(const EmbPattern& pattern) {
  const auto left = static_cast<int>(std::ceil(pattern.stitches.getMinX()));
  const auto bottom = static_cast<int>(std::ceil(pattern.stitches.getMaxY()));
  std::vector<std::array<int, 2>> out;
  for (std::int32_t i = 0; i < pattern.size(); ++i) {
    if (pattern.getData(i) != STITCH) continue;
    out.push_back({static_cast<int>(std::ceil(pattern.getX(i))) - left,
                   static_cast<int>(std::ceil(pattern.getY(i))) - bottom});
  }
  return out;
}

// The points of a PES file's stitch segments, in order.
inline std::vector<std::array<int, 2>> SegmentStitches(const PesFile& pes) {
  std::vector<std::array<int, 2>> out;
  for (const PesSegment& segment : pes.segments) {
    if (segment.kind == 0) out.insert(out.end(), segment.points.begin(), segment.points.end());
  }
  return out;
}

// Every expected point is reached in order with its own command. A long move may arrive in
// several pieces of the same command, and a zero-length stitch may mark the end of a jump.
inline ::testing::AssertionResult ReachesInOrder(const std::vector<Decoded>& decoded,
                                                 const std::vector<Decoded>& expected) {
  std::size_t d = 0;
  for (std::size_t e = 0; e < expected.size(); ++e) {
    const Decoded& want = expected[e];
    bool reached = false;
    while (!reached && d < decoded.size()) {
      const Decoded& got = decoded[d++];
      const bool marker =
          got.cmd == Cmd::Stitch && d >= 2 && got.x == decoded[d - 2].x && got.y == decoded[d - 2].y;
      if (marker && want.cmd != Cmd::Stitch) continue;
      if (got.cmd != want.cmd) {
        return ::testing::AssertionFailure()
               << "point " << e << " " << ToString(want) << ": entry " << d - 1 << " is " << ToString(got);
      }
      reached = got.x == want.x && got.y == want.y;
    }
    if (!reached)
      return ::testing::AssertionFailure() << "point " << e << " " << ToString(want) << " never reached";
  }
  if (d != decoded.size())
    return ::testing::AssertionFailure() << "entries after the last point: " << decoded.size() - d;
  return ::testing::AssertionSuccess();
}

}  // namespace moraveen::test
