#include "design/DesignReader.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/Error.h"
#include "common/FileBytes.h"
#include "common/FileKinds.h"
#include "design/ChartColors.h"
#include "design/TStitch.h"
#include "design/xkvFile.h"

namespace moraveen {
namespace {

struct TextBlock {
  std::string title;
  std::vector<std::string> comment;
};

std::string Numbered(const char* what, std::int32_t i) { return what + std::to_string(i); }

void CheckSize(DesignStream& in, std::int32_t width, std::int32_t height, std::size_t at) {
  if (width < 0) in.Fail("width", std::to_string(width) + " is negative", at);
  if (height < 0) in.Fail("height", std::to_string(height) + " is negative", at + 4);
  // Each side is capped too, so that 2 * side (the quarter grid) cannot overflow.
  if (width > kMaxDesignCells || height > kMaxDesignCells || std::int64_t{width} * height > kMaxDesignCells) {
    in.Fail("size",
            std::to_string(width) + " x " + std::to_string(height) + " exceeds " +
                std::to_string(kMaxDesignCells) + " cells",
            at);
  }
}

void ReadMainFields(DesignStream& in, xkvFile& file) {
  const int version = file.MainBlockHeader.version;
  file.colorsname = in.ReadString("colorsname");
  file.CharsName = in.ReadString("CharsName");
  file.fontname = in.ReadString("fontname");
  file.fontstyle = in.ReadUInt16();
  file.fontCharset = in.ReadUInt16();
  file.usedColors = in.ReadInt32();
  file.fWhite = in.ReadUInt32();
  file.fBlack = in.ReadUInt32();
  const std::size_t sizeAt = in.offset();
  file.width = in.ReadInt32();
  file.height = in.ReadInt32();
  CheckSize(in, file.width, file.height, sizeAt);
  file.Title = in.ReadString("Title");
  file.Description = in.ReadString("Description");
  file.tfontname = in.ReadString("tfontname");
  file.tfontSize = in.ReadInt32();
  file.TFontStyle = in.ReadUInt16();
  file.TFontCharset = in.ReadUInt16();
  file.cfontname = in.ReadString("cfontname");
  file.cfontSize = in.ReadInt32();
  file.cfontStyle = in.ReadUInt16();
  file.cfontCharset = in.ReadUInt16();
  // The file keeps the length figures and the background in this order, not the model's.
  if (version >= 1) {
    file.stitchLen = in.ReadDouble();
    file.stitchBaseLen = in.ReadDouble();
  }
  if (version >= 2) file.bg = in.ReadColor();
  if (version >= 3) file.stitchBackLen = in.ReadDouble();
}

void ReadColors(DesignStream& in, xkvFile& file) {
  file.ColorsBlockHeader = in.ReadBlockHeader();
  const bool stringIds = file.ColorsBlockHeader.version >= 1;
  const std::int32_t count = in.ReadInt32();
  // A count beyond the file's end stops there: never trust a count before its bytes exist.
  for (std::int32_t i = 0; i < count && !in.atEnd(); ++i) {
    const std::string field = Numbered("colour ", i);
    TColorInfo info;
    info.colorName = in.ReadString(field + ": name");
    info.colorID = stringIds ? in.ReadString(field + ": identifier") : std::to_string(in.ReadInt32());
    info.matchColor = in.ReadColor();
    info.charID = in.ReadInt32();
    info.orderID = i;
    if (i < kMaxDesignColors) file.Colors.push_back(std::move(info));
  }
}

// How a warning names a grid and its cells.
struct GridWords {
  const char* grid;
  const char* cell;
  const char* cells;
};
constexpr GridWords kPixelWords{"grid", "cell", "cells"};
constexpr GridWords kQuarterWords{"quarter-stitch grid", "quarter cell", "quarter cells"};

// Cells cut off by the end of the file are colour 0: a design's first colour can then fill the rest
// of the chart, which nobody should find out from the sew-out.
void NoteCutCells(const DesignStream& in, const xkvFile& file, const GridWords& words, bool started,
                  std::size_t missing, DesignWarnings& warnings) {
  if (missing == 0) return;
  const bool one = missing == 1;
  const std::string count = std::to_string(missing) + " " + (one ? words.cell : words.cells);
  std::string text = in.name() + " ends at byte " + std::to_string(in.size()) + ", ";
  text += started ? std::string("inside the ") + words.grid + ": the " + count + " after it "
                  : std::string("before the ") + words.grid + ": its " + count + " ";
  // Colour 0 names no colour in a file without colours: those cells stay empty.
  if (file.Colors.empty()) {
    text += one ? "is empty" : "are empty";
  } else {
    text += std::string(one ? "reads" : "read") + " as colour 0 (" + ChartColorName(file.Colors[0]) + ")";
  }
  warnings.push_back(std::move(text));
}

// Cells hold a signed 16-bit colour number in their first two bytes; cells beyond the end of
// the file are colour 0.
CellGrid ReadGrid(DesignStream& in, std::int32_t width, std::int32_t height, const xkvFile& file,
                  const GridWords& words, DesignWarnings& warnings) {
  CellGrid grid(width, height);
  auto& cells = grid.cells();
  const auto raw = in.Take(cells.size() * 4);
  const std::size_t whole = raw.size() / 4;
  for (std::size_t i = 0; i < whole; ++i) {
    cells[i] = static_cast<std::int16_t>(raw[4 * i] | raw[4 * i + 1] << 8);
  }
  std::fill(cells.begin() + static_cast<std::ptrdiff_t>(whole), cells.end(), std::int16_t{0});
  NoteCutCells(in, file, words, !raw.empty(), cells.size() - whole, warnings);
  return grid;
}

TPoint ReadPoint(DesignStream& in) {
  TPoint p;
  p.X = in.ReadInt32();
  p.Y = in.ReadInt32();
  return p;
}

// Before version 6 back stitches are stored in whole cells. Doubling wraps like the unsigned
// arithmetic it is, so hostile coordinates cannot overflow.
TPoint Doubled(TPoint p) {
  return {static_cast<std::int32_t>(static_cast<std::uint32_t>(p.X) * 2u),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(p.Y) * 2u)};
}

void ReadBackStitches(DesignStream& in, xkvFile& file) {
  file.BackStitchesBlockHeader = in.ReadBlockHeader();
  const bool wholeCells = file.MainBlockHeader.version < 6;
  const std::int32_t count = in.ReadInt32();
  for (std::int32_t i = 0; i < count && !in.atEnd(); ++i) {
    TBackStitch stitch;
    stitch.FromPoint = ReadPoint(in);
    stitch.ToPoint = ReadPoint(in);
    stitch.Color = in.ReadColor();
    if (wholeCells) {
      stitch.FromPoint = Doubled(stitch.FromPoint);
      stitch.ToPoint = Doubled(stitch.ToPoint);
    }
    file.BackStitches.push_back(stitch);
  }
}

TextBlock ReadTextBlock(DesignStream& in, xkvFile& file) {
  file.CharactersBlockHeader = in.ReadBlockHeader();
  TextBlock text;
  text.title = in.ReadString("text title");
  const std::int32_t count = in.ReadInt32();
  for (std::int32_t i = 0; i < count && !in.atEnd(); ++i) {
    text.comment.push_back(in.ReadString(Numbered("comment line ", i)));
  }
  return text;
}

void ReadFrenchKnots(DesignStream& in, xkvFile& file) {
  file.FrenchKnotsBlockHeader = in.ReadBlockHeader();
  const std::int32_t count = in.ReadInt32();
  for (std::int32_t i = 0; i < count && !in.atEnd(); ++i) {
    TFrenchKnot knot;
    knot.Center = ReadPoint(in);
    knot.Color = in.ReadColor();
    file.frenchKnots.push_back(knot);
  }
}

void ReadRhodes(DesignStream& in, xkvFile& file) {
  file.RhodesBlockHeader = in.ReadBlockHeader();
  const std::int32_t count = in.ReadInt32();
  for (std::int32_t i = 0; i < count && !in.atEnd(); ++i) {
    auto rhode = std::make_unique<TRhode>();
    rhode->width = in.ReadInt32();
    rhode->height = in.ReadInt32();
    rhode->color = in.ReadColor();
    const std::int32_t stitches = in.ReadInt32();
    for (std::int32_t j = 0; j < stitches && !in.atEnd(); ++j) {
      TBackStitch stitch;
      stitch.FromPoint = ReadPoint(in);
      stitch.ToPoint = ReadPoint(in);
      rhode->stitches.push_back(stitch);
    }
    file.Rhodes.push_back(std::move(rhode));
  }
}

struct ReadDesign {
  xkvFile file;
  std::optional<TextBlock> text;
  DesignWarnings warnings;
};

ReadDesign Parse(std::span<const std::uint8_t> bytes, const std::string& nameForMessages) {
  DesignStream in(bytes, nameForMessages);
  ReadDesign read;
  xkvFile& file = read.file;
  in.Take(4);  // the signature is never compared
  file.FileHeader = in.ReadBlockHeader();
  file.MainBlockHeader = in.ReadBlockHeader();
  const int version = file.MainBlockHeader.version;
  ReadMainFields(in, file);

  file.CharactersBlockHeader = in.ReadBlockHeader();
  file.characters = in.ReadString("characters");
  ReadColors(in, file);
  file.PixelsBlockHeader = in.ReadBlockHeader();
  file.Pixels = ReadGrid(in, file.width, file.height, file, kPixelWords, read.warnings);
  if (version >= 3) ReadBackStitches(in, file);
  if (version >= 4) {
    file.QuarterStitchesBlockHeader = in.ReadBlockHeader();
    file.QuarterStitchesPixels =
        ReadGrid(in, 2 * file.width, 2 * file.height, file, kQuarterWords, read.warnings);
  }
  if (version >= 5) read.text = ReadTextBlock(in, file);
  if (version >= 6) ReadFrenchKnots(in, file);
  ReadRhodes(in, file);
  return read;
}

}  // namespace

DesignWarnings ReadDesignData(xkvFile& target, TStitch& document, std::span<const std::uint8_t> bytes,
                              const std::string& nameForMessages) {
  // The bytes are read as a design whatever they start with. A file that starts like another kind
  // of file is said to be that kind when it fails, and warned about when it opens all the same.
  const std::string_view kind = KindOfFile(bytes);
  ReadDesign read;
  try {
    read = Parse(bytes, nameForMessages);
  } catch (const Error&) {
    if (kind.empty()) throw;
    throw Error(nameForMessages + " is not a Velloran design: it is " + std::string(kind));
  }
  if (!kind.empty()) {
    read.warnings.insert(read.warnings.begin(), nameForMessages + " looks like " + std::string(kind) +
                                                    ", not a Velloran design: check that it is the design "
                                                    "you meant");
  }

  target = std::move(read.file);
  std::optional<TextBlock>& text = read.text;
  if (text) {
    document.Title = std::move(text->title);
    document.comment.insert(document.comment.end(), std::make_move_iterator(text->comment.begin()),
                            std::make_move_iterator(text->comment.end()));
  }
  return std::move(read.warnings);
}

DesignWarnings ReadDesignFile(xkvFile& target, TStitch& document, const std::string& fileName) {
  const std::vector<std::uint8_t> bytes =
      ReadFileBytes(PathFromUtf8(fileName), kMaxDesignFileBytes, "design file");
  return ReadDesignData(target, document, bytes, PathToUtf8(PathFromUtf8(fileName).filename()));
}

}  // namespace moraveen
