#pragma once

// Shared records of a design: colours, stitches, symbol sets, and the two containers the model
// is built on (an insertion-ordered colour table and a dense cell grid).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace moraveen {

// 0xAARRGGBB. Colours read from files are always opaque.
using TAlphaColor = std::uint32_t;

// "#RRGGBB" in upper-case hex: the name of a colour that has no name of its own.
inline std::string ColorHexName(TAlphaColor color) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string name = "#";
  for (int shift = 20; shift >= 0; shift -= 4) name += digits[(color >> shift) & 0xF];
  return name;
}

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// The square of the distance between two points, exact for any two.
inline std::int64_t Distance2(TPoint a, TPoint b) {
  const std::int64_t dx = static_cast<std::int64_t>(a.X) - b.X;
  const std::int64_t dy = static_cast<std::int64_t>(a.Y) - b.Y;
  return dx * dx + dy * dy;
}

// Texts are held as UTF-8. Symbol strings, whose characters are indexed by position, are UTF-16.
struct TColorInfo {
  std::string colorName;
  std::string colorID;
  std::int32_t colorCount = 0;
  std::int32_t quarterStitchesCount = 0;
  std::int32_t backStitchesCount = 0;
  TAlphaColor matchColor = 0;
  std::int32_t charID = -1;
  std::int32_t Ord = 0;
  std::int32_t orderID = 0;
  friend bool operator==(const TColorInfo&, const TColorInfo&) = default;
};

// Points are in half-cell units: X = 2*column is the left edge of that column.
struct TBackStitch {
  TPoint FromPoint;
  TPoint ToPoint;
  TAlphaColor Color = 0;
  std::int32_t Index = 0;
  friend bool operator==(const TBackStitch&, const TBackStitch&) = default;
};

struct TFrenchKnot {
  TPoint Center;
  TAlphaColor Color = 0;
  std::int32_t Index = 0;
  friend bool operator==(const TFrenchKnot&, const TFrenchKnot&) = default;
};

class TRhode {
 public:
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<TBackStitch> stitches;
  std::string name;
  TAlphaColor color = 0;
  std::int32_t index = 0;
  bool original = false;

  // A copy owned by the caller; a copy is never the original.
  std::unique_ptr<TRhode> Clone() const;
};

// A 10 x 10 ARGB symbol picture, row-major, drawn by the picture layer.
struct SymbolBitmap {
  static constexpr int Size = 10;
  std::vector<TAlphaColor> pixels = std::vector<TAlphaColor>(Size * Size, 0);
};

struct TColorSymbols {
  TAlphaColor Color = 0;
  char16_t Symbol = u' ';
  const ::moraveen::SymbolBitmap* SymbolBitmap = nullptr;  // borrowed from the active symbol set
};

struct TCharacterInfo {
  std::string fileName;
  std::string Name;
  std::string altName;
  std::string fontName;
  std::int32_t fontStyle = 0;
  std::int32_t fontCharset = 0;
  std::u16string characters;
};

// Colour value -> colour info, enumerated in insertion order. Replacing an entry keeps its place,
// so the same design always yields the same colour list, grid rows and embroidery file.
class ColorTable {
 public:
  using Entry = std::pair<TAlphaColor, TColorInfo>;

  bool contains(TAlphaColor key) const { return index_.count(key) != 0; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  TColorInfo* find(TAlphaColor key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const TColorInfo* find(TAlphaColor key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  // Inserts at the end, or replaces in place when the key is present.
  void set(TAlphaColor key, TColorInfo info) {
    auto [it, inserted] = index_.try_emplace(key, entries_.size());
    if (inserted) {
      entries_.emplace_back(key, std::move(info));
    } else {
      entries_[it->second].second = std::move(info);
    }
  }
  // Inserts at the end unless the key is present; returns whether it inserted.
  bool add(TAlphaColor key, TColorInfo info) {
    if (contains(key)) return false;
    set(key, std::move(info));
    return true;
  }

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<TAlphaColor, std::size_t> index_;
};

// A dense row-major grid of 16-bit colour numbers; -1 is an empty cell.
class CellGrid {
 public:
  CellGrid() = default;
  CellGrid(std::int32_t width, std::int32_t height)
      : width_(width),
        height_(height),
        cells_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1) {}

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  std::size_t size() const { return cells_.size(); }
  bool empty() const { return cells_.empty(); }

  std::int16_t at(std::int32_t x, std::int32_t y) const {
    return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                  static_cast<std::size_t>(x)];
  }
  void set(std::int32_t x, std::int32_t y, std::int16_t v) {
    cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = v;
  }
  // Cell number y*width + x.
  const std::vector<std::int16_t>& cells() const { return cells_; }
  std::vector<std::int16_t>& cells() { return cells_; }

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<std::int16_t> cells_;
};

}  // namespace moraveen
