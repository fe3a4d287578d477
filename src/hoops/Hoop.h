#pragma once

// Hoops: the field a machine can sew in one hooping, and whether a stitched size fits it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace moraveen {

struct Hoop {
  double width = 0;  // millimetres
  double height = 0;
  friend bool operator==(const Hoop&, const Hoop&) = default;
};

// The sizes home machines commonly come with, smallest first.
std::span<const Hoop> CommonHoops();

// The default hoop of the format that writes `fileName`; nullopt for an extension no format has.
std::optional<Hoop> DefaultHoopFor(std::string_view fileName);

// A side of a hoop: above 0 and at most 10000 mm.
bool IsHoopSide(double millimetres);

// "200x300" (also "200X300", "200 x 300", "130.5x180"): width and height in millimetres, each
// above 0 and at most 10000. Throws Error with the reason otherwise.
Hoop ParseHoop(std::string_view text);

// "130 x 180 mm".
std::string HoopText(const Hoop& hoop);

// A stitched size (millimetres) fits as it is, or turned by 90 degrees.
bool FitsAsItIs(double width, double height, const Hoop& hoop);
bool FitsTurned(double width, double height, const Hoop& hoop);
inline bool Fits(double width, double height, const Hoop& hoop) {
  return FitsAsItIs(width, height, hoop) || FitsTurned(width, height, hoop);
}

// Millimetres with one decimal ("243.0"), independent of the locale.
std::string MillimetreText(double millimetres);

}  // namespace moraveen
