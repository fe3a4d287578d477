#pragma once

// Numbered things joined into parts (union-find): which part of a set of legs a corner belongs to.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace moraveen {

class DisjointSets {
 public:
  explicit DisjointSets(std::size_t count) : root_(count) {
    for (std::size_t k = 0; k < count; ++k) root_[k] = static_cast<std::int32_t>(k);
  }

  void Join(std::int32_t a, std::int32_t b) {
    a = Find(a);
    b = Find(b);
    // The lower number stays the root, so parts come out numbered in the order of their first member.
    if (a != b) root_[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
  }

  std::int32_t Find(std::int32_t k) {
    while (root_[static_cast<std::size_t>(k)] != k) {
      root_[static_cast<std::size_t>(k)] =
          root_[static_cast<std::size_t>(root_[static_cast<std::size_t>(k)])];
      k = root_[static_cast<std::size_t>(k)];
    }
    return k;
  }

  // Each thing's part, the parts numbered 0, 1, ... in the order of their first member; `count`
  // receives how many there are.
  std::vector<std::int32_t> Parts(std::int32_t& count) {
    std::vector<std::int32_t> part(root_.size(), -1);
    count = 0;
    for (std::size_t k = 0; k < root_.size(); ++k) {
      const auto r = static_cast<std::size_t>(Find(static_cast<std::int32_t>(k)));
      if (part[r] < 0) part[r] = count++;
      part[k] = part[r];
    }
    return part;
  }

 private:
  std::vector<std::int32_t> root_;
};

}  // namespace moraveen
