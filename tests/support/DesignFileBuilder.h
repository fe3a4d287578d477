#pragma once

// Writes Velloran design files for tests. Values go in as the file holds them; the main block's
// version decides which parts are written, exactly as the reader expects them:
//   V >= 1 stitch and base lengths, V >= 2 background, V >= 3 back-stitch length and block,
//   V >= 4 quarter-stitch grid, V >= 5 text block, V >= 6 French knots; rhodes always.
// Parts a version lacks are left out even when they were given.
//
//   auto bytes = DesignFileBuilder().Version(6).Size(2, 1)
//                    .Color("Black", "310", 0x000000).Cell(1, 0, 0)
//                    .BackStitch(0, 0, 2, 2, 0x000000).Build();

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace moraveen::test {

class DesignFileBuilder {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using RawCellBytes = std::array<std::uint8_t, 4>;

  DesignFileBuilder& Version(std::uint8_t mainVersion);    // default 6
  DesignFileBuilder& ColorsVersion(std::uint8_t version);  // default 1: string identifiers; 0: int32
  DesignFileBuilder& Signature(std::array<std::uint8_t, 4> bytes);

  // Texts are written byte for byte: pass Windows-1252 bytes, not UTF-8, for accented letters.
  DesignFileBuilder& PaletteName(std::string bytes);  // colorsname
  DesignFileBuilder& CharsName(std::string bytes);
  DesignFileBuilder& FontName(std::string bytes);
  DesignFileBuilder& Title(std::string bytes);  // the main block's Title
  DesignFileBuilder& Description(std::string bytes);
  DesignFileBuilder& Characters(std::string bytes);  // the characters block
  DesignFileBuilder& Lengths(double stitchLen, double stitchBaseLen, double stitchBackLen);
  DesignFileBuilder& Background(std::uint32_t rgb);  // 0xRRGGBB, default white

  // The declared size; every cell starts empty (FF FF FF FF). Grids are written only for sizes
  // of 0..16777216 cells, so a hostile size costs no memory here.
  DesignFileBuilder& Size(std::int32_t width, std::int32_t height);
  // A colour entry. With colours-block version 0 the identifier is written as an int32 and must
  // be a decimal number ("310", "-5").
  DesignFileBuilder& Color(std::string name, std::string id, std::uint32_t rgb, std::int32_t charID = 0);
  DesignFileBuilder& Cell(std::int32_t x, std::int32_t y, std::int16_t colorNumber);
  DesignFileBuilder& RawCell(std::int32_t x, std::int32_t y, RawCellBytes bytes);
  // Half-cell coordinates: 0..2*width-1, 0..2*height-1.
  DesignFileBuilder& QuarterCell(std::int32_t x, std::int32_t y, std::int16_t colorNumber);
  DesignFileBuilder& RawQuarterCell(std::int32_t x, std::int32_t y, RawCellBytes bytes);
  // Coordinates as stored: whole cells below version 6, half cells from version 6 on.
  DesignFileBuilder& BackStitch(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                std::uint32_t rgb);
  // The text block's title and comment lines (version 5 on; empty when not given).
  DesignFileBuilder& Text(std::string title, std::vector<std::string> lines);
  DesignFileBuilder& FrenchKnot(std::int32_t x, std::int32_t y, std::uint32_t rgb);
  DesignFileBuilder& Rhode(std::int32_t width, std::int32_t height, std::uint32_t rgb,
                           std::vector<std::array<std::int32_t, 4>> stitches);
  // The file ends after the French-knots block (or whatever block its version ends with).
  DesignFileBuilder& WithoutRhodesBlock();
  // Cuts the built file after `size` bytes.
  DesignFileBuilder& TruncateAt(std::size_t size);

  Bytes Build() const;
  void WriteTo(const std::filesystem::path& path) const;

  // Where a part starts in Build()'s output (before truncation): "width", "height", "characters",
  // "colours", "colour <i>" (the entry), "pixels", "backstitches", "quarters", "text",
  // "frenchknots", "rhodes" (block names give the 16-byte block header), "end". Throws
  // std::out_of_range for a part the file does not have.
  std::size_t OffsetOf(std::string_view part) const;

 private:
  struct ColorEntry {
    std::string name, id;
    std::uint32_t rgb;
    std::int32_t charID;
  };
  struct Stitch {
    std::int32_t x1, y1, x2, y2;
    std::uint32_t rgb;
  };
  struct Knot {
    std::int32_t x, y;
    std::uint32_t rgb;
  };
  struct RhodeEntry {
    std::int32_t width, height;
    std::uint32_t rgb;
    std::vector<std::array<std::int32_t, 4>> stitches;
  };

  Bytes Encode(std::vector<std::pair<std::string, std::size_t>>* parts) const;
  static std::size_t CellIndex(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

  std::uint8_t version_ = 6;
  std::uint8_t colorsVersion_ = 1;
  std::array<std::uint8_t, 4> signature_{};
  std::string paletteName_, charsName_, fontName_, title_, description_, characters_;
  double stitchLen_ = 0.006, stitchBaseLen_ = 0.08, stitchBackLen_ = 0.003;
  std::uint32_t background_ = 0xFFFFFF;
  std::int32_t width_ = 0, height_ = 0;
  std::vector<RawCellBytes> cells_, quarterCells_;
  std::vector<ColorEntry> colors_;
  std::vector<Stitch> backStitches_;
  std::vector<Knot> frenchKnots_;
  std::string textTitle_;
  std::vector<std::string> textLines_;
  std::vector<RhodeEntry> rhodes_;
  bool rhodesBlock_ = true;
  std::size_t truncateAt_ = SIZE_MAX;
};

// Overwrites four bytes of a built file, little-endian (e.g. a count or a string length).
void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value);

}  // namespace moraveen::test
