#pragma once

// How a cell's cross is sewn. `AsSet` is the cross or rectangle of the five settings; every other
// style is built from the stitch graph of a colour (segments between points of the half-cell grid).

#include <array>
#include <optional>
#include <string_view>

namespace moraveen {

enum class StitchStyle {
  AsSet,      // the settings' cross or rectangle fill, as always
  Cross,      // four half-legs from the corners to the centre, a region in one line
  CrossHand,  // two full legs corner to corner, the top leg after the whole bottom leg
  Upright,    // four half-legs from the edge midpoints to the centre
  Double,     // cross and upright together
  Half,       // the bottom leg only
};

// The leg sewn last in every cell, so it lies on top: '/' runs from the bottom-left corner to the
// top-right one.
enum class TopLeg { Slash, Backslash };

struct StitchStyleName {
  StitchStyle style;
  std::string_view name;
};

// The names of the command line and Options.json, in the order the window lists them.
inline constexpr std::array<StitchStyleName, 6> kStitchStyleNames{{
    {StitchStyle::AsSet, "as-set"},
    {StitchStyle::Cross, "cross"},
    {StitchStyle::CrossHand, "cross-hand"},
    {StitchStyle::Upright, "upright"},
    {StitchStyle::Double, "double"},
    {StitchStyle::Half, "half"},
}};

inline std::string_view NameOf(StitchStyle style) {
  for (const auto& entry : kStitchStyleNames)
    if (entry.style == style) return entry.name;
  return {};
}

inline std::optional<StitchStyle> StitchStyleNamed(std::string_view name) {
  for (const auto& entry : kStitchStyleNames)
    if (entry.name == name) return entry.style;
  return std::nullopt;
}

// Half-leg styles sew every region as one closed line, which needs an even number of passes.
inline bool UsesHalfLegs(StitchStyle style) {
  return style == StitchStyle::Cross || style == StitchStyle::Upright || style == StitchStyle::Double;
}

}  // namespace moraveen
