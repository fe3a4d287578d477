#pragma once

// An array of values kept in a narrow type while every value stored fits it exactly, and in the
// wide type from the first one that does not. A converted pattern holds whole coordinates and
// small command words only, so it takes a fraction of the memory; a value of any other kind (a
// coordinate read from a file in other units) is still kept exactly.

#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

namespace moraveen {

template <typename Narrow, typename Wide>
class NarrowedArray {
 public:
  std::size_t size() const { return wide_ ? wideValues_.size() : narrowValues_.size(); }
  bool isWide() const { return wide_; }

  Wide operator[](std::size_t i) const {
    return wide_ ? wideValues_[i] : static_cast<Wide>(narrowValues_[i]);
  }

  void set(std::size_t i, Wide value) {
    if (!wide_) {
      if (Holds(value)) {
        narrowValues_[i] = static_cast<Narrow>(value);
        return;
      }
      widen();
    }
    wideValues_[i] = value;
  }

  // New slots hold zero; a smaller size cuts.
  void resize(std::size_t n) {
    if (wide_) {
      wideValues_.resize(n, Wide{});
    } else {
      narrowValues_.resize(n, Narrow{});
    }
  }

 private:
  // Whether the narrow type gives the value back exactly (for a floating-point value: a whole
  // number in range, and not minus zero, whose sign would be lost).
  static bool Holds(Wide value) {
    constexpr auto lowest = static_cast<Wide>(std::numeric_limits<Narrow>::lowest());
    constexpr auto highest = static_cast<Wide>(std::numeric_limits<Narrow>::max());
    if constexpr (std::is_floating_point_v<Wide>) {
      // The range check comes first: only then is the cast back and forth defined.
      return value >= lowest && value <= highest &&
             static_cast<Wide>(static_cast<Narrow>(value)) == value && !(value == 0 && std::signbit(value));
    } else {
      return value >= lowest && value <= highest;
    }
  }

  void widen() {
    wideValues_.assign(narrowValues_.begin(), narrowValues_.end());
    narrowValues_ = {};
    wide_ = true;
  }

  std::vector<Narrow> narrowValues_;
  std::vector<Wide> wideValues_;
  bool wide_ = false;
};

}  // namespace moraveen
