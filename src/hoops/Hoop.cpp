/*
 * Parses, prints and checks hoop sizes in millimetres. ParseHoop splits the text at its first x or
 * X and passes each side to ParseSide, which reads the number and range-checks it with IsHoopSide,
 * the same test a stored size goes through. HoopText and MillimetreText give text that does not
 * depend on the locale. FitsAsItIs and FitsTurned compare a stitched size with a hoop, allowing a
 * tiny margin. DefaultHoopFor finds the hoop of the format whose extension matches the lower-cased
 * extension of the file name.
 */
#include "hoops/Hoop.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>

#include "common/Error.h"
#include "common/FileNames.h"
#include "formats/FormatTable.h"

namespace moraveen {

namespace {

constexpr double kLargestHoop = 10000;  // ten metres: beyond any machine, still a sane number

constexpr std::array<Hoop, 6> kCommonHoops{
    {{100, 100}, {130, 180}, {160, 260}, {200, 200}, {200, 300}, {240, 360}}};

// Only spaces are stripped, not tabs. Text that is empty or all spaces gives an empty view, which
// ParseSide rejects.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The number must use up the whole trimmed side. "200mm" stops at the 'm' and fails the
// end-pointer check, while " 200 " passes.
double ParseSide(std::string_view text, std::string_view whole) {
  text = Trimmed(text);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      std::isnan(value)) {
    throw Error("\"" + std::string(whole) + "\" is not a hoop size: give WIDTHxHEIGHT in mm, e.g. 200x300");
  }
  if (!IsHoopSide(value)) {
    throw Error("\"" + std::string(whole) + "\": each side of a hoop must be above 0 and at most 10000 mm");
  }
  return value;
}

// "130" rather than "130.0": hoop sizes are usually whole millimetres.
std::string SideText(double millimetres) {
  // A whole value prints without decimals (130.0 gives "130"). Any other value goes through
  // MillimetreText (130.5 gives "130.5").
  if (millimetres == std::floor(millimetres)) return std::to_string(static_cast<long long>(millimetres));
  return MillimetreText(millimetres);
}

}  // namespace

bool IsHoopSide(double millimetres) { return millimetres > 0 && millimetres <= kLargestHoop; }

std::span<const Hoop> CommonHoops() { return kCommonHoops; }

std::optional<Hoop> DefaultHoopFor(std::string_view fileName) {
  const std::string extension = LowerExtensionOf(fileName);
  for (const EmbFormat& format : EmbFormats()) {
    // The first format whose extension matches wins.
    if (format.extension == extension) return Hoop{double(format.hoopWidth), double(format.hoopHeight)};
  }
  return std::nullopt;
}

Hoop ParseHoop(std::string_view text) {
  // Only the first x or X separates the sides, so "200x300x5" leaves "300x5" as the height, and
  // that side fails to parse.
  const auto by = text.find_first_of("xX");
  if (by == std::string_view::npos) {
    throw Error("\"" + std::string(text) + "\" is not a hoop size: give WIDTHxHEIGHT in mm, e.g. 200x300");
  }
  return {ParseSide(text.substr(0, by), text), ParseSide(text.substr(by + 1), text)};
}

std::string HoopText(const Hoop& hoop) {
  return SideText(hoop.width) + " x " + SideText(hoop.height) + " mm";
}

// A stitched size is measured in tenths of a millimetre; the margin keeps a size that equals the
// hoop from failing on the last bit of a double.
bool FitsAsItIs(double width, double height, const Hoop& hoop) {
  constexpr double kSlack = 1e-9;
  return width <= hoop.width + kSlack && height <= hoop.height + kSlack;
}

// Swapping the arguments compares the width with the hoop's height and the height with its width.
bool FitsTurned(double width, double height, const Hoop& hoop) { return FitsAsItIs(height, width, hoop); }

std::string MillimetreText(double millimetres) {
  char text[64];
  const auto result =
      std::to_chars(std::begin(text), std::end(text), millimetres, std::chars_format::fixed, 1);
  return std::string(text, result.ptr);
}

}  // namespace moraveen
