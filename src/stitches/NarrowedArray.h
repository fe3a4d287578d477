#pragma once

// An array of values kept in a narrow type while every value stored fits it exactly, and in the
// wide type from the first one that does not. A converted pattern holds whole coordinates and
// small command words only, so it takes a fraction of the memory; a value of any other kind (a
// coordinate read from a file in other units) is still kept exactly.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace moraveen {

// Leaves new elements of a resize uninitialised: reserving room for millions of points then costs
// no pass over memory that is written point by point anyway.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <typename U>
  explicit UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <typename Narrow, typename Wide>
class NarrowedArray {
 public:
  std::size_t size() const { return wide_ ? wideValues_.size() : narrowValues_.size(); }
  bool isWide() const { return wide_; }

  // The values in the narrow type, or null once they are kept wide; and the other way round.
  const Narrow* narrowData() const { return wide_ ? nullptr : narrowValues_.data(); }
  // The same for filling many slots with values of the narrow type at once.
  Narrow* narrowData() { return wide_ ? nullptr : narrowValues_.data(); }
  const Wide* wideData() const { return wide_ ? wideValues_.data() : nullptr; }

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
  // Slots first .. first + count - 1 to `value`.
  void fill(std::size_t first, std::size_t count, Wide value) {
    if (!wide_) {
      if (Holds(value)) {
        std::fill_n(narrowValues_.begin() + static_cast<std::ptrdiff_t>(first), count,
                    static_cast<Narrow>(value));
        return;
      }
      widen();
    }
    std::fill_n(wideValues_.begin() + static_cast<std::ptrdiff_t>(first), count, value);
  }

  // New slots hold no value until one is set; a smaller size cuts.
  void resize(std::size_t n) {
    if (wide_) {
      wideValues_.resize(n);
    } else {
      narrowValues_.resize(n);
    }
  }
  // The same with new slots holding zero.
  void resizeZeroed(std::size_t n) {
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
      return value >= lowest && value <= highest && static_cast<Wide>(static_cast<Narrow>(value)) == value &&
             !(value == 0 && std::signbit(value));
    } else {
      return value >= lowest && value <= highest;
    }
  }

  void widen() {
    wideValues_.assign(narrowValues_.begin(), narrowValues_.end());
    narrowValues_ = {};
    wide_ = true;
  }

  std::vector<Narrow, UninitialisedAllocator<Narrow>> narrowValues_;
  std::vector<Wide, UninitialisedAllocator<Wide>> wideValues_;
  bool wide_ = false;
};

}  // namespace moraveen
