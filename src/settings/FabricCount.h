#pragma once

// Cross sizes of the common evenweave fabrics: a fabric of N count holds N crosses per inch.

#include <array>
#include <cmath>

namespace moraveen {

// The counts the settings page offers.
inline constexpr std::array<int, 4> kFabricCounts{11, 14, 16, 18};

// The width and height of one cross on a fabric of `count` crosses per inch: 25.4 / count mm,
// rounded to 0.01 mm (14 count: 1.81 mm).
inline float CrossSizeOfCount(double count) { return static_cast<float>(std::round(2540.0 / count) / 100.0); }

}  // namespace moraveen
