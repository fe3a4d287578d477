#pragma once

// Chart-like designs for the sewing-order tests and benchmarks: colour regions grown around
// random seeds, sprinkled with single cells of other colours and with empty cells, as real
// charts are; and the fewest jumps any order needs to sew them.

#include <cstdint>
#include <random>
#include <vector>

#include "design/UTypes.h"
#include "design/xkvFile.h"

namespace moraveen::test {

struct ChartDesign {
  xkvFile design;
  std::vector<TColorSymbols> colorList;
};

// `noise` is the share of cells given a random colour or left empty.
inline ChartDesign MakeChartDesign(std::int32_t width, std::int32_t height, std::int32_t colors,
                                   std::int32_t seeds, double noise, std::uint32_t seed) {
  std::mt19937 random(seed);
  ChartDesign chart;
  xkvFile& design = chart.design;
  design.width = width;
  design.height = height;
  design.Pixels = CellGrid(width, height);
  design.Title = "Chart";
  for (std::int32_t k = 0; k < colors; ++k) {
    TColorInfo info;
    info.matchColor =
        0xFF000000u | static_cast<TAlphaColor>((0x3A5F17u * static_cast<std::uint32_t>(k + 1)) & 0xFFFFFFu);
    design.Colors.push_back(info);
    chart.colorList.push_back({info.matchColor, static_cast<char16_t>(u'A' + k), nullptr});
  }
  struct Seed {
    std::int32_t x, y;
    std::int16_t color;
  };
  std::vector<Seed> centres;
  for (std::int32_t s = 0; s < seeds; ++s) {
    centres.push_back({static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(width)),
                       static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(height)),
                       static_cast<std::int16_t>(random() % static_cast<std::uint32_t>(colors))});
  }
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const Seed* nearest = &centres.front();
      std::int64_t best = INT64_MAX;
      for (const Seed& c : centres) {
        const std::int64_t d = std::int64_t{c.x - x} * (c.x - x) + std::int64_t{c.y - y} * (c.y - y);
        if (d < best) {
          best = d;
          nearest = &c;
        }
      }
      std::int16_t value = nearest->color;
      if (chance(random) < noise) {
        const std::uint32_t pick = random() % static_cast<std::uint32_t>(colors + 1);
        value =
            pick == static_cast<std::uint32_t>(colors) ? std::int16_t{-1} : static_cast<std::int16_t>(pick);
      }
      design.Pixels.set(x, y, value);
    }
  }
  return chart;
}

// One jump into every edge-connected region of every colour: no order does with fewer, the
// file's first move included.
inline std::int64_t EdgeConnectedRegions(const xkvFile& design) {
  const CellGrid& grid = design.Pixels;
  const std::int32_t w = grid.width();
  const std::int32_t h = grid.height();
  std::vector<char> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  const auto index = [w](std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  std::int64_t regions = 0;
  std::vector<TPoint> stack;
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const std::int16_t color = grid.at(x, y);
      if (color < 0 || seen[index(x, y)]) continue;
      ++regions;
      seen[index(x, y)] = 1;
      stack.assign(1, {x, y});
      while (!stack.empty()) {
        const TPoint c = stack.back();
        stack.pop_back();
        for (const TPoint d : {TPoint{1, 0}, TPoint{-1, 0}, TPoint{0, 1}, TPoint{0, -1}}) {
          const TPoint n{c.X + d.X, c.Y + d.Y};
          if (n.X < 0 || n.Y < 0 || n.X >= w || n.Y >= h || seen[index(n.X, n.Y)] ||
              grid.at(n.X, n.Y) != color)
            continue;
          seen[index(n.X, n.Y)] = 1;
          stack.push_back(n);
        }
      }
    }
  }
  return regions;
}

}  // namespace moraveen::test
