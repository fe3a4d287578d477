#pragma once

// The test suite's own readers of the embroidery files the writers produce: they turn the bytes
// back into absolute positions and commands, so a test can compare them with the pattern.

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace moraveen::test {

// Other: an XXX move with the escape for pattern code 2.
enum class Cmd { Stitch, Jump, ColorChange, End, Other };

struct Decoded {
  std::int64_t x = 0;
  std::int64_t y = 0;
  Cmd cmd = Cmd::Stitch;
  friend bool operator==(const Decoded&, const Decoded&) = default;
};

std::string ToString(Cmd cmd);
std::string ToString(const Decoded& d);
std::string ToString(const std::vector<Decoded>& list);
inline void PrintTo(const Decoded& d, std::ostream* out) { *out << ToString(d); }

using Icon = std::array<std::uint8_t, 228>;

// A PEC section: header, block header, stitches in pattern units (origin of the pattern) and icons.
struct PecSection {
  std::string labelLine;          // the 20 bytes at the section start
  std::vector<int> colorIndices;  // one PEC index per thread (empty when none)
  std::int32_t blockLength = 0;   // L
  int width = 0;
  int height = 0;
  int minX = 0;  // from the 0x9000-based origin fields
  int minY = 0;
  std::vector<Decoded> stitches;
  std::size_t stitchBytes = 0;  // length of the stitch data
  std::vector<Icon> icons;      // whole design first, then one per colour run
};

// Decodes PEC stitch data from `offset`, until the end byte or offset `end`.
// Sets `consumed` to the number of bytes read (end byte included).
std::vector<Decoded> DecodePecStitches(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                                       std::size_t end, std::size_t* consumed = nullptr);
// Icons are read from the end of the stitch block up to `iconsEnd` (the end of `bytes` by default).
PecSection DecodePecSection(const std::vector<std::uint8_t>& bytes, std::size_t sectionStart,
                            std::size_t iconsEnd = SIZE_MAX);
// A whole ".pec" file ("#PEC0001" and one section).
PecSection DecodePecFile(const std::vector<std::uint8_t>& bytes);

struct PesSegment {
  int kind = 0;
  int color = 0;
  std::vector<std::array<int, 2>> points;  // x', y' as written
};

struct PesFile {
  std::string signature;                     // "#PES0001" or "#PES0060"
  std::uint32_t pecOffset = 0;               // S
  std::vector<PesSegment> segments;          // full version 1 only
  std::vector<std::array<int, 2>> colorLog;  // full version 1 only
  PecSection pec;
};

// Locates and decodes the PEC section; for full version 1 also reads the sew segments.
PesFile DecodePesFile(const std::vector<std::uint8_t>& bytes);

struct PcsRecord {
  std::int32_t X = 0;  // sixths of a millimetre, y upwards from the hoop's bottom edge
  std::int32_t Y = 0;
  int flags = 0;
  bool colorChange = false;
  int color = 0;  // colour number of a colour-change record
  friend bool operator==(const PcsRecord&, const PcsRecord&) = default;
};

struct PcsFile {
  std::vector<std::uint32_t> colors;  // 16 slots as 0x00RRGGBB
  int countField = 0;
  std::vector<PcsRecord> records;
  std::string name;  // the 12-byte name field
};

// Assumes a name field of 12 bytes (a name of characters below U+0080).
PcsFile DecodePcsFile(const std::vector<std::uint8_t>& bytes);

struct XxxFile {
  std::int32_t pointsMinusOne = 0;
  std::int32_t threadCount = 0;
  std::int32_t endMarkerOffset = 0;
  std::vector<Decoded> stitches;      // pattern units; the end marker adds no entry
  std::vector<std::uint32_t> colors;  // the 21+ table entries as 0x00RRGGBB
};

XxxFile DecodeXxxFile(const std::vector<std::uint8_t>& bytes);

}  // namespace moraveen::test
