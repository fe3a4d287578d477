/*
 * Builds design files byte by byte for tests. The fluent setters only store values, and Encode
 * lays them out in a fixed order, with the parts after the main block chosen by the main version
 * and the rhodes flag. Every block starts with a 16-byte header from Writer::Header, integers are
 * little-endian, strings carry an int32 length prefix, and each colour takes four bytes. Encode
 * can record where each named part starts, which OffsetOf gets by encoding the whole file again;
 * Build and WriteTo encode without marks. Size must come before any cell setter, because it sizes
 * both grids and sets the bounds CellIndex checks.
 */
#include "support/DesignFileBuilder.h"

#include <bit>
#include <fstream>
#include <stdexcept>

namespace moraveen::test {
namespace {

// Upper bound on width times height for which Size allocates grids: 16777216 cells, so the quarter
// grid holds at most four times that.
constexpr std::int64_t kMaxCells = 4096 * 4096;
constexpr DesignFileBuilder::RawCellBytes kEmptyCell{0xFF, 0xFF, 0xFF, 0xFF};

// Appends encoded values to a growing byte vector; every multi-byte integer goes through Little,
// lowest byte first.
class Writer {
 public:
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) { Little(v, 2); }
  void I32(std::int32_t v) { Little(static_cast<std::uint32_t>(v), 4); }
  void U32(std::uint32_t v) { Little(v, 4); }
  // Writes the double's 8-byte object representation, lowest byte first.
  void F64(double v) { Little(std::bit_cast<std::uint64_t>(v), 8); }
  // Length prefix, then the raw bytes with no terminator: "ab" becomes 02 00 00 00 61 62.
  void Str(const std::string& s) {
    I32(static_cast<std::int32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  // Packed colour: red first.
  void Rgb(std::uint32_t rgb) {
    U8(static_cast<std::uint8_t>(rgb >> 16));
    U8(static_cast<std::uint8_t>(rgb >> 8));
    U8(static_cast<std::uint8_t>(rgb));
    // The fourth byte is always zero, so 0x123456 is written 12 34 56 00.
    U8(0);
  }
  // A 16-byte block header: four zeros, the version byte at offset 4, then eleven zeros.
  void Header(std::uint8_t version) {
    for (int i = 0; i < 4; ++i) U8(0);
    U8(version);
    for (int i = 0; i < 11; ++i) U8(0);
  }
  void Cells(const std::vector<DesignFileBuilder::RawCellBytes>& cells) {
    for (const auto& c : cells) bytes.insert(bytes.end(), c.begin(), c.end());
  }

  std::vector<std::uint8_t> bytes;

 private:
  // Emits the low `size` bytes of v, lowest first; any higher bytes are dropped.
  void Little(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

// Sign-extends the colour number to 32 bits and stores it little-endian: 5 gives 05 00 00 00, -2
// gives FE FF FF FF, and -1 gives the same bytes as kEmptyCell.
DesignFileBuilder::RawCellBytes CellBytes(std::int16_t colorNumber) {
  const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(colorNumber));
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

}  // namespace

DesignFileBuilder& DesignFileBuilder::Version(std::uint8_t v) {
  version_ = v;
  return *this;
}
DesignFileBuilder& DesignFileBuilder::ColorsVersion(std::uint8_t v) {
  colorsVersion_ = v;
  return *this;
}
DesignFileBuilder& DesignFileBuilder::Signature(std::array<std::uint8_t, 4> b) {
  signature_ = b;
  return *this;
}
DesignFileBuilder& DesignFileBuilder::PaletteName(std::string s) {
  paletteName_ = std::move(s);
  return *this;
}
DesignFileBuilder& DesignFileBuilder::CharsName(std::string s) {
  charsName_ = std::move(s);
  return *this;
}
DesignFileBuilder& DesignFileBuilder::FontName(std::string s) {
  fontName_ = std::move(s);
  return *this;
}
DesignFileBuilder& DesignFileBuilder::Title(std::string s) {
  title_ = std::move(s);
  return *this;
}
DesignFileBuilder& DesignFileBuilder::Description(std::string s) {
  description_ = std::move(s);
  return *this;
}
DesignFileBuilder& DesignFileBuilder::Characters(std::string s) {
  characters_ = std::move(s);
  return *this;
}
DesignFileBuilder& DesignFileBuilder::Background(std::uint32_t rgb) {
  background_ = rgb;
  return *this;
}
DesignFileBuilder& DesignFileBuilder::WithoutRhodesBlock() {
  rhodesBlock_ = false;
  return *this;
}
// Encode shrinks the output to this length only when it is longer; the default SIZE_MAX never
// cuts.
DesignFileBuilder& DesignFileBuilder::TruncateAt(std::size_t size) {
  truncateAt_ = size;
  return *this;
}

DesignFileBuilder& DesignFileBuilder::Lengths(double stitchLen, double stitchBaseLen, double stitchBackLen) {
  stitchLen_ = stitchLen;
  stitchBaseLen_ = stitchBaseLen;
  stitchBackLen_ = stitchBackLen;
  return *this;
}

// Keeps the declared size even when it is negative or above kMaxCells, but then leaves both grids
// empty, so Encode writes no cell bytes and every cell setter throws std::out_of_range. The int64
// product cannot overflow: 5000 x 5000 = 25000000 exceeds the limit. Calling Size again discards
// every cell set before.
DesignFileBuilder& DesignFileBuilder::Size(std::int32_t width, std::int32_t height) {
  width_ = width;
  height_ = height;
  const bool writable = width >= 0 && height >= 0 && std::int64_t{width} * height <= kMaxCells;
  const std::size_t cells = writable ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
  cells_.assign(cells, kEmptyCell);
  quarterCells_.assign(4 * cells, kEmptyCell);
  return *this;
}

DesignFileBuilder& DesignFileBuilder::Color(std::string name, std::string id, std::uint32_t rgb,
                                            std::int32_t charID) {
  colors_.push_back({std::move(name), std::move(id), rgb, charID});
  return *this;
}

// Row-major index y*width+x after a range check; quarter calls pass doubled dimensions, so quarter
// (3,1) in a 2-wide design is index 1*4+3 = 7.
std::size_t DesignFileBuilder::CellIndex(std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height) {
  if (x < 0 || y < 0 || x >= width || y >= height) throw std::out_of_range("cell outside the design");
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

DesignFileBuilder& DesignFileBuilder::Cell(std::int32_t x, std::int32_t y, std::int16_t colorNumber) {
  return RawCell(x, y, CellBytes(colorNumber));
}

DesignFileBuilder& DesignFileBuilder::RawCell(std::int32_t x, std::int32_t y, RawCellBytes bytes) {
  // at() also throws when Size rejected the size but CellIndex still passed.
  cells_.at(CellIndex(x, y, width_, height_)) = bytes;
  return *this;
}

DesignFileBuilder& DesignFileBuilder::QuarterCell(std::int32_t x, std::int32_t y, std::int16_t colorNumber) {
  return RawQuarterCell(x, y, CellBytes(colorNumber));
}

DesignFileBuilder& DesignFileBuilder::RawQuarterCell(std::int32_t x, std::int32_t y, RawCellBytes bytes) {
  quarterCells_.at(CellIndex(x, y, 2 * width_, 2 * height_)) = bytes;
  return *this;
}

DesignFileBuilder& DesignFileBuilder::BackStitch(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                                 std::int32_t y2, std::uint32_t rgb) {
  backStitches_.push_back({x1, y1, x2, y2, rgb});
  return *this;
}

DesignFileBuilder& DesignFileBuilder::Text(std::string title, std::vector<std::string> lines) {
  textTitle_ = std::move(title);
  textLines_ = std::move(lines);
  return *this;
}

DesignFileBuilder& DesignFileBuilder::FrenchKnot(std::int32_t x, std::int32_t y, std::uint32_t rgb) {
  frenchKnots_.push_back({x, y, rgb});
  return *this;
}

DesignFileBuilder& DesignFileBuilder::Rhode(std::int32_t width, std::int32_t height, std::uint32_t rgb,
                                            std::vector<std::array<std::int32_t, 4>> stitches) {
  rhodes_.push_back({width, height, rgb, std::move(stitches)});
  return *this;
}

// Writes every part in file order; mark records the offset just before a part's first byte.
DesignFileBuilder::Bytes DesignFileBuilder::Encode(
    std::vector<std::pair<std::string, std::size_t>>* parts) const {
  Writer w;
  auto mark = [&](std::string name) {
    if (parts) parts->emplace_back(std::move(name), w.bytes.size());
  };
  // The main version gates the optional parts below; the colours block follows colorsVersion_
  // instead.
  const int v = version_;

  for (auto b : signature_) w.U8(b);
  // Two header blocks follow the 4 signature bytes: the first with version 0, the second carrying
  // version_.
  w.Header(0);  // file header
  w.Header(version_);
  w.Str(paletteName_);
  w.Str(charsName_);
  w.Str(fontName_);
  w.U16(0);                                          // fontstyle
  w.U16(0);                                          // fontCharset
  w.I32(static_cast<std::int32_t>(colors_.size()));  // usedColors
  w.U32(0x00FFFFFF);                                 // fWhite
  w.U32(0);                                          // fBlack
  mark("width");
  w.I32(width_);
  mark("height");
  w.I32(height_);
  w.Str(title_);
  w.Str(description_);
  w.Str("");  // tfontname
  w.I32(0);
  w.U16(0);
  w.U16(0);
  w.Str("");  // cfontname
  w.I32(0);
  w.U16(0);
  w.U16(0);
  // Optional main-block fields in version order: a version-2 file gets both lengths and the
  // background, but not the back-stitch length.
  if (v >= 1) {
    w.F64(stitchLen_);
    w.F64(stitchBaseLen_);
  }
  if (v >= 2) w.Rgb(background_);
  if (v >= 3) w.F64(stitchBackLen_);

  mark("characters");
  w.Header(0);
  w.Str(characters_);

  mark("colours");
  w.Header(colorsVersion_);
  w.I32(static_cast<std::int32_t>(colors_.size()));
  for (std::size_t i = 0; i < colors_.size(); ++i) {
    const auto& c = colors_[i];
    mark("colour " + std::to_string(i));
    w.Str(c.name);
    // With colours-block version 0 the identifier becomes an int32; std::stoi throws
    // std::invalid_argument for text that does not start with a number.
    if (colorsVersion_ >= 1) {
      w.Str(c.id);
    } else {
      w.I32(std::stoi(c.id));
    }
    w.Rgb(c.rgb);
    w.I32(c.charID);
  }

  mark("pixels");
  w.Header(0);
  // Width times height cells, row by row; nothing when Size rejected the size.
  w.Cells(cells_);

  if (v >= 3) {
    mark("backstitches");
    w.Header(0);
    w.I32(static_cast<std::int32_t>(backStitches_.size()));
    for (const auto& s : backStitches_) {
      w.I32(s.x1);
      w.I32(s.y1);
      w.I32(s.x2);
      w.I32(s.y2);
      w.Rgb(s.rgb);
    }
  }
  if (v >= 4) {
    mark("quarters");
    w.Header(0);
    w.Cells(quarterCells_);
  }
  if (v >= 5) {
    mark("text");
    w.Header(0);
    w.Str(textTitle_);
    w.I32(static_cast<std::int32_t>(textLines_.size()));
    for (const auto& line : textLines_) w.Str(line);
  }
  if (v >= 6) {
    mark("frenchknots");
    w.Header(0);
    w.I32(static_cast<std::int32_t>(frenchKnots_.size()));
    for (const auto& k : frenchKnots_) {
      w.I32(k.x);
      w.I32(k.y);
      w.Rgb(k.rgb);
    }
  }
  // The rhodes block ignores the version; each entry writes its stitch count, then four int32 per
  // stitch.
  if (rhodesBlock_) {
    mark("rhodes");
    w.Header(0);
    w.I32(static_cast<std::int32_t>(rhodes_.size()));
    for (const auto& r : rhodes_) {
      w.I32(r.width);
      w.I32(r.height);
      w.Rgb(r.rgb);
      w.I32(static_cast<std::int32_t>(r.stitches.size()));
      for (const auto& s : r.stitches) {
        for (auto value : s) w.I32(value);
      }
    }
  }
  mark("end");
  // Truncation comes after every mark, so OffsetOf can report offsets past the cut end.
  if (w.bytes.size() > truncateAt_) w.bytes.resize(truncateAt_);
  return std::move(w.bytes);
}

DesignFileBuilder::Bytes DesignFileBuilder::Build() const { return Encode(nullptr); }

// Encodes the file again to collect the marks; each name is recorded at most once, so the first
// match is the only one.
std::size_t DesignFileBuilder::OffsetOf(std::string_view part) const {
  std::vector<std::pair<std::string, std::size_t>> parts;
  Encode(&parts);
  for (const auto& [name, offset] : parts) {
    if (name == part) return offset;
  }
  throw std::out_of_range("the design file has no part '" + std::string(part) + "'");
}

// The stream state is checked once after writing, which also catches a file that failed to open.
void DesignFileBuilder::WriteTo(const std::filesystem::path& path) const {
  const Bytes bytes = Build();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Overwrites four bytes little-endian in place; at() throws std::out_of_range at the first byte
// past the end, after writing the bytes before it.
void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace moraveen::test
