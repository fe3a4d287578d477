/*
 * Reports how two files of one format differ by splitting both into named regions with
 * FileLayoutOf and matching regions by name. Each differing region gets one line with its first
 * differing offset, and the first differing stitch region also brings up to three decoded stitch
 * lines. Regions only in the found file and a size mismatch follow, and the whole list is cut to
 * `most`.
 */
#include "output/FileDifferences.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "output/FileLayout.h"
#include "output/PatternDifferences.h"
#include "output/ReadEmbFile.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

// Enough to see what went wrong without burying the lines about other parts.
constexpr std::size_t StitchLinesListed = 3;

// Example: 4096 gives 0x1000.
std::string Hex(std::size_t offset) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%zX", offset);
  return text;
}

// Only exactly one is singular; 0 gives "0 bytes".
std::string Bytes(std::size_t count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

// With two regions of one name, only the first is ever matched.
const FileRegion* Named(const std::vector<FileRegion>& layout, const std::string& name) {
  const auto it =
      std::find_if(layout.begin(), layout.end(), [&](const FileRegion& r) { return r.name == name; });
  return it == layout.end() ? nullptr : &*it;
}

// Where in `region` the two first differ, counted from its start.
std::size_t FirstDifference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  // Compares only up to the shorter length; when that prefix is equal the result equals it, e.g. 6
  // for sizes 10 and 6, which RegionLine reads as no difference within the overlap.
  const std::size_t common = std::min(a.size(), b.size());
  return static_cast<std::size_t>(
      std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin()).first - a.begin());
}

std::string RegionLine(const FileRegion& want, const FileRegion& got, std::span<const std::uint8_t> a,
                       std::span<const std::uint8_t> b) {
  if (b.empty()) return want.name + ": missing (" + Bytes(a.size()) + " expected)";
  const std::size_t at = FirstDifference(a, b);
  std::string line = want.name + ": ";
  if (a.size() != b.size()) line += Bytes(a.size()) + " expected, " + Bytes(b.size()) + " found; ";
  if (at < std::min(a.size(), b.size())) {
    // The offset is in the found file, region start plus position, while the record index is
    // relative to the region: position 25 with 3-byte records is record 8.
    line += "first differs at offset " + Hex(got.start + at);
    if (want.recordSize > 0) line += " (record " + std::to_string(at / want.recordSize) + ")";
  } else {
    line += "the same as far as the shorter goes";
  }
  return line;
}

// The stitches both files decode to, compared as the format's reader gives them.
void StitchLines(std::string_view extension, std::span<const std::uint8_t> expected,
                 std::span<const std::uint8_t> found, std::size_t most, std::vector<std::string>& lines) {
  const EmbReader read = ReaderForExtension(std::string(extension));
  // Formats without a reader give no stitch lines.
  if (read == nullptr) return;
  std::unique_ptr<EmbPattern> want;
  std::unique_ptr<EmbPattern> got;
  try {
    want = read(expected, "the conversion");
    got = read(found, "the file");
  } catch (const std::exception& e) {
    lines.push_back(std::string("stitches: ") + e.what());
    return;
  }
  for (std::string& line : PatternDifferences(*want, *got, most)) lines.push_back("stitches: " + line);
}

}  // namespace

std::vector<std::string> FileDifferences(std::string_view extension, std::span<const std::uint8_t> expected,
                                         std::span<const std::uint8_t> found, std::size_t most) {
  std::vector<std::string> lines;
  if (std::equal(expected.begin(), expected.end(), found.begin(), found.end())) return lines;
  const std::vector<FileRegion> want = FileLayoutOf(extension, expected);
  const std::vector<FileRegion> got = FileLayoutOf(extension, found);
  bool stitchesNamed = false;  // the stitches are decoded once, where their data first differs
  for (const FileRegion& w : want) {
    const FileRegion* g = Named(got, w.name);
    if (g == nullptr) {
      lines.push_back(w.name + ": missing (" + Bytes(w.end - w.start) + " expected at offset " +
                      Hex(w.start) + ")");
      continue;
    }
    // Offsets come from each file's own layout, which covers its bytes, so the subspans stay
    // inside them.
    const auto a = expected.subspan(w.start, w.end - w.start);
    const auto b = found.subspan(g->start, g->end - g->start);
    if (std::equal(a.begin(), a.end(), b.begin(), b.end())) continue;
    lines.push_back(RegionLine(w, *g, a, b));
    if (w.stitches && !stitchesNamed) {
      StitchLines(extension, expected, found, StitchLinesListed, lines);
      stitchesNamed = true;
    }
  }
  for (const FileRegion& g : got) {
    if (Named(want, g.name) == nullptr)
      lines.push_back(g.name + ": " + Bytes(g.end - g.start) + " at offset " + Hex(g.start) +
                      " that the conversion does not have");
  }
  if (expected.size() != found.size())
    lines.push_back("the file has " + Bytes(found.size()) + ", the conversion " + Bytes(expected.size()));
  // Cut only at the end, so the later kinds of lines fall away first when region lines fill
  // `most`.
  if (lines.size() > most) lines.resize(most);
  return lines;
}

}  // namespace moraveen
