/*
 * Fuzz targets for the design reader, the palette and symbol-set loaders, the settings parser,
 * conversion and each embroidery reader, each taking raw bytes and throwing InvariantBroken
 * through Check when a property fails. A thrown Error counts as a proper rejection only when its
 * message names the file and the state handed in is left unchanged. Accepted input is checked for
 * consistency, and settings, DST and the other embroidery formats are also written again and read
 * back to compare. For conversion, the design's signature byte picks the output format and two
 * settings switches. Targets() builds the name-to-function list once, adding one reader target per
 * non-DST format.
 */
#include "FuzzTargets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>

#include "common/Error.h"
#include "design/CharacterSetFile.h"
#include "design/DesignReader.h"
#include "design/LibraryText.h"
#include "design/PaletteFile.h"
#include "design/TStitch.h"
#include "design/xkvFile.h"
#include "formats/EmbWriter.h"
#include "formats/FormatTable.h"
#include "formats/dst/DstReader.h"
#include "formats/dst/DstTestSupport.h"
#include "formats/dst/DstWriter.h"
#include "formats/pes/PesWriter.h"
#include "open/OpenDesign.h"
#include "output/WriteEmbFile.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"

namespace moraveen::fuzz {
namespace {

// Passed as the file name and expected again as the prefix of every rejection message.
constexpr const char* kDesignName = "fuzz.xkv";
constexpr const char* kSymbolSetName = "fuzz.chr";

// Every property below goes through here, so each failure carries its own text.
void Check(bool holds, const std::string& what) {
  if (!holds) throw InvariantBroken(what);
}

// A view over the input's bytes, with no copy, valid only while the input lives.
std::string_view Text(Input bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

bool StartsWith(const Error& error, std::string_view prefix) {
  return std::string_view(error.what()).starts_with(prefix);
}

void CheckDesign(const xkvFile& file) {
  const int version = file.MainBlockHeader.version;
  // The cell count is multiplied in 64 bits, so two large int sides cannot overflow before the
  // comparison with kMaxDesignCells.
  Check(file.width >= 0 && file.height >= 0, "negative size accepted");
  Check(std::int64_t{file.width} * file.height <= kMaxDesignCells, "size beyond the cap accepted");
  Check(file.Pixels.width() == file.width && file.Pixels.height() == file.height,
        "pixel grid of another size");
  Check(file.Pixels.size() == std::size_t(file.width) * std::size_t(file.height), "pixel grid incomplete");
  // From version 4 on there are four quarter slots per cell, e.g. a 3 x 2 design needs 24; before
  // that the grid must be empty.
  const std::size_t quarters = version >= 4 ? 4 * file.Pixels.size() : 0;
  Check(file.QuarterStitchesPixels.size() == quarters, "quarter grid of the wrong size");
  for (std::size_t i = 0; i < file.Colors.size(); ++i) {
    // Each colour's orderID must equal its index in the list, and its top byte must be 0xFF.
    Check(file.Colors[i].orderID == static_cast<std::int32_t>(i), "colour numbers out of file order");
    Check(file.Colors[i].matchColor >> 24 == 0xFF, "colour not opaque");
  }
  Check(version >= 3 || file.BackStitches.empty(), "back stitches before version 3");
  Check(version >= 6 || file.frenchKnots.empty(), "French knots before version 6");
}

// The opening's post-conditions: one row per colour in use, none twice.
void CheckColorList(const TStitch& design, const std::vector<TColorSymbols>& colorList) {
  // insert() returns false in .second for a colour already seen, which exposes a duplicate row.
  std::set<TAlphaColor> rows;
  for (const TColorSymbols& row : colorList) {
    Check(rows.insert(row.Color).second, "colour listed twice");
    const TColorInfo* info = design.Colors->find(row.Color);
    Check(info != nullptr && info->colorCount >= 1, "listed colour not in use");
  }
  std::int32_t used = 0;
  // Counts colours with at least one cell; matching both usedColors and the row count, with no
  // duplicates, means each used colour has exactly one row.
  for (const auto& [color, info] : *design.Colors) used += info.colorCount >= 1 ? 1 : 0;
  Check(used == design.usedColors && rows.size() == static_cast<std::size_t>(used), "colour list incomplete");
}

// What the opening finds in an empty library: nothing, so the default symbol set is made here.
void AddDefaultSymbolSet(TStitch& design) {
  // A name line, a blank line, a font line and five codes, so the set gets five symbols.
  LoadCharacterSetLines(design, {design.defaultCharacters, "", "Arial", "65", "66", "67", "128", "169"},
                        kSymbolSetName);
}

// The signature's first byte: bits 0 and 1 switch back stitches and cross-like stitching on, the
// rest, modulo the number of formats, picks the format. One format per input keeps the runs fast;
// the seeds cover every format.
std::uint8_t SignatureByte(Input bytes) { return bytes.empty() ? 0 : bytes[0]; }

// Empty input gives byte 0 and the first extension; byte 0x0D gives 13 >> 2 = 3, then 3 modulo the
// number of extensions.
const std::string& OutputExtension(Input bytes) {
  const auto& extensions = SupportedExtensions();
  return extensions[(SignatureByte(bytes) >> 2) % extensions.size()];
}

TTargetSettings ConversionSettings(Input bytes) {
  TTargetSettings settings;
  settings.SetWidthOfCrosses(3.0f);
  settings.SetHeightOfCrosses(3.0f);
  settings.SetThreadThik(0.3f);
  const std::uint8_t flags = SignatureByte(bytes);
  settings.SetWriteBackStitches((flags & 1) != 0);
  settings.SetStitchLikeCross((flags & 2) != 0);
  return settings;
}

}  // namespace

// The title, comment and width -7 are markers: a rejected file must leave all three as they were
// set here.
void ReadDesign(Input bytes) {
  TStitch document(LibraryFolders{});
  document.Title = "before";
  document.comment = {"kept"};
  xkvFile file;
  file.width = -7;
  try {
    ReadDesignData(file, document, bytes, kDesignName);
  } catch (const Error& e) {
    // A file of another kind is named as what it is; any other rejection names the field at fault.
    Check(StartsWith(e, std::string(kDesignName) + ": ") ||
              StartsWith(e, std::string(kDesignName) + " is not a Velloran design: it is "),
          "rejection without the file name");
    // Any rejection must leave the markers untouched, so nothing is half-read into the design or
    // the document.
    Check(file.width == -7 && document.Title == "before" && document.comment.size() == 1,
          "a rejected file changed the design");
    return;
  }
  CheckDesign(file);
  const bool textBlock = file.MainBlockHeader.version >= 5;
  // Title and comment may change only when the file has a text block, which starts at version 5.
  Check(textBlock || (document.Title == "before" && document.comment.size() == 1),
        "text without a text block");
  // Comment lines read from the file are appended after "kept", so it stays first.
  Check(!document.comment.empty() && document.comment[0] == "kept", "comment lines replaced, not appended");
}

void ReadPalette(Input bytes) {
  TStitch document(LibraryFolders{});
  const std::vector<std::string> lines = SplitTextLines(Text(bytes));
  try {
    LoadPaletteLines(document, lines, "fuzz.ctb");
  } catch (const ConvertError& e) {
    // A palette rejection names the file and the line, and must leave no palette behind.
    Check(StartsWith(e, "fuzz.ctb, line "), "rejection without file and line");
    Check(document.ColorPalettes.empty(), "a rejected palette was kept");
    return;
  }
  Check(document.ColorPalettes.size() == 1, "one file, not one palette");
  const auto& [name, palette] = *document.ColorPalettes.begin();
  for (const auto& [key, info] : *palette) {
    Check(key >> 24 == 0xFF && info.matchColor == key, "palette colour not keyed by its opaque value");
    // An order number must point at a line after the two header lines, e.g. a 5-line file allows
    // orderID 0 to 2.
    Check(info.orderID >= 0 && static_cast<std::size_t>(info.orderID) + 2 < lines.size(),
          "colour order beyond the lines");
  }
  // A second file of the same name is ignored whole.
  LoadPaletteLines(document, lines, "fuzz.ctb");
  // The second load runs outside the try, so an exception from it also ends the run as a finding.
  Check(document.ColorPalettes.size() == 1, "second palette of one name added");
}

void ReadSymbolSet(Input bytes) {
  TStitch document(LibraryFolders{});
  const std::vector<std::string> lines = SplitTextLines(Text(bytes));
  try {
    LoadCharacterSetLines(document, lines, kSymbolSetName);
  } catch (const Error& e) {
    Check(StartsWith(e, std::string(kSymbolSetName) + ", line "), "rejection without file and line");
    Check(document.characters.empty(), "a rejected symbol set was kept");
    return;
  }
  Check(document.characters.size() == 1, "one file, not one symbol set");
  const TCharacterInfo& set = document.characters.begin()->second;
  // Lines after the three header lines are codes; a file of three lines or fewer gives none.
  const std::size_t codes = lines.size() > 3 ? lines.size() - 3 : 0;
  Check(set.characters.size() == codes, "not one symbol per code line");
  // A second set of the same name is numbered.
  LoadCharacterSetLines(document, lines, kSymbolSetName);
  // The first set stays under its name and the second is stored as "<Name> (1)".
  Check(document.characters.size() == 2 && document.characters.contains(set.Name + " (1)"),
        "second symbol set of one name not numbered");
}

void LoadSettings(Input bytes) {
  const auto settings = SettingsFromText(std::string(Text(bytes)));
  // Text that does not parse gives no settings and nothing to check.
  if (!settings) return;
  // Saving and reading back must give the same settings, compared with the rules in the lambda
  // below.
  const auto again = SettingsFromText(SettingsToJson(*settings));
  Check(again.has_value(), "saved settings do not read back");
  const auto same = [](float a, float b) {
    // Values beyond float's range are saved as null and read back as 0; -0 is saved as "-0",
    // which JSON reads as the integer 0.
    return std::isinf(a) ? b == 0 : a == b;
  };
  Check(same(settings->ThreadThik(), again->ThreadThik()) &&
            same(settings->WidthOfCrosses(), again->WidthOfCrosses()) &&
            same(settings->HeightOfCrosses(), again->HeightOfCrosses()) &&
            settings->WriteBackStitches() == again->WriteBackStitches() &&
            settings->StitchLikeCross() == again->StitchLikeCross(),
        "saved settings read back different");
}

void ConvertDesign(Input bytes) {
  TStitch design(LibraryFolders{});
  // The library folders are empty, so the symbol set that opening would find is added by hand
  // first.
  AddDefaultSymbolSet(design);
  xkvFile file;
  try {
    ReadDesignData(file, design, bytes, kDesignName);
  } catch (const Error&) {
    // Rejected designs end the run here; the design_reader target checks how they are rejected.
    return;
  }
  // The same steps as opening a design, ending with CountColors, whose list is then checked.
  BuildColorTable(design, file);
  MergePaletteColors(design, file);
  SelectSymbolSet(design, file, {});
  std::vector<TColorSymbols> colorList;
  CountColors(design, file, colorList);
  CheckColorList(design, colorList);

  const std::string& extension = OutputExtension(bytes);
  try {
    const auto encoded = EncodeEmbFile("fuzz" + extension, file, colorList, ConversionSettings(bytes));
    // Any design the reader accepts must encode to a non-empty file unless the encoder throws
    // Error.
    Check(encoded.has_value() && !encoded->empty(), "no bytes for " + extension);
  } catch (const Error&) {
    // A design the format cannot hold is reported, not written.
  }
}

void ReadDst(Input bytes) {
  std::unique_ptr<EmbPattern> read;
  try {
    read = ReadDstData(bytes, "fuzz.dst");
  } catch (const Error& e) {
    Check(StartsWith(e, "fuzz.dst: "), "rejection without the file name");
    return;
  }
  // An empty pattern gives -1 here and fails the END check.
  const std::int32_t last = read->size() - 1;
  Check(last >= 0 && read->getData(last) == END, "no END at the end");
  // With a 512-byte header and 3-byte records, e.g. a 518-byte file may hold at most 2 points
  // before the END.
  Check(static_cast<std::size_t>(last) <= (bytes.size() - 512) / 3, "more points than records");
  for (std::int32_t i = 0; i < last; ++i) {
    const std::int32_t cmd = read->getData(i);
    Check(cmd == STITCH || cmd == JUMP || cmd == COLOR_CHANGE, "a command no record makes");
  }
  std::vector<std::uint8_t> again;
  try {
    DstWriter writer;
    static_cast<Writer&>(writer).Write(*read, again);
  } catch (const Error&) {
    // More than the header's fields hold: reported, not written.
    return;
  }
  // The pattern read back from the rewritten bytes must give the same stitches as the first read.
  Check(test::StitchesFromFirst(*ReadDstData(again, "again.dst")) == test::StitchesFromFirst(*read),
        "written again, the stitches moved");
}

namespace {

const EmbFormat& FormatOf(std::string_view extension) {
  for (const EmbFormat& format : EmbFormats()) {
    if (format.extension == extension) return format;
  }
  // Unreachable for names from EmbroideryReaderExtensions, which come from the same table.
  throw InvariantBroken("no format " + std::string(extension));
}

// Points and command words as the file's unit holds them (PCS: sixths of a millimetre).
std::vector<std::array<std::int64_t, 3>> PointsInUnits(const EmbPattern& pattern, double unitsPerTenth) {
  std::vector<std::array<std::int64_t, 3>> points;
  for (std::int32_t i = 0; i < pattern.size(); ++i) {
    // Coordinates are rounded in the file's unit, so rounding below that unit is not counted as
    // movement, e.g. 10 tenths of a millimetre times 0.6 give 6 sixths.
    points.push_back({std::llround(unitsPerTenth * pattern.getX(i)),
                      std::llround(unitsPerTenth * pattern.getY(i)), pattern.getData(i)});
  }
  return points;
}

}  // namespace

void ReadEmbroidery(Input bytes, std::string_view extension) {
  const EmbFormat& format = FormatOf(extension);
  const std::string name = "fuzz" + std::string(extension);
  std::unique_ptr<EmbPattern> read;
  try {
    read = format.read(bytes, name);
  } catch (const Error& e) {
    Check(StartsWith(e, name + ": "), "rejection without the file name");
    return;
  }
  // PCS and PEC data may end without an end record; an END is always the last point. Trims come
  // only from formats that have them.
  for (std::int32_t i = 0; i < read->size(); ++i) {
    const std::int32_t cmd = read->getData(i);
    // TRIM is allowed only from formats whose table entry has trims, and END only as the last
    // point.
    Check(cmd == STITCH || cmd == JUMP || cmd == COLOR_CHANGE || (cmd == TRIM && format.trims) ||
              (cmd == END && i + 1 == read->size()),
          "a command no record makes");
    Check(std::isfinite(read->getX(i)) && std::isfinite(read->getY(i)), "a point off the plane");
  }
  // The thread count is taken before normalising, which works on the same pattern.
  const std::size_t threads = read->ThreadList.size();
  // A PES file is written again in its own version, which decides how its threads are stored.
  const std::shared_ptr<Writer> writer = extension == ".pes" && Text(bytes).starts_with("#PES0060")
                                             ? std::make_shared<PesWriter>(6)
                                             : format.create();
  std::vector<std::uint8_t> again;
  try {
    // Normalising is inside the try too, so its refusal also ends the run quietly.
    NormalizeForWriter(*read, *writer);
    writer->Write(*read, again);
  } catch (const Error&) {
    // More than the format's fields hold: reported, not written.
    return;
  }
  // The reread is outside any try, so a writer's output that its own reader refuses is reported as
  // a finding.
  const auto reread = format.read(again, "again" + std::string(extension));
  const double unit = extension == ".pcs" ? 0.6 : 1.0;
  Check(PointsInUnits(*reread, unit) == PointsInUnits(*read, unit), "written again, the stitches moved");
  // PCS has slots for 16 colours; a stop beyond them keeps no colour.
  const std::size_t kept = std::min(threads, reread->ThreadList.size());
  // PCS may lose threads only beyond its first 16, e.g. 20 read and 16 reread passes.
  Check(kept == threads || (extension == ".pcs" && kept >= 16), "written again, threads were lost");
  for (std::size_t k = 0; k < kept; ++k) {
    // Only the low 24 bits are compared, so the alpha byte may differ.
    Check((reread->ThreadList[k]->color & 0xFFFFFF) == (read->ThreadList[k]->color & 0xFFFFFF),
          "written again, a thread changed colour");
  }
}

std::vector<std::string_view> EmbroideryReaderExtensions() {
  std::vector<std::string_view> extensions;
  for (const EmbFormat& format : EmbFormats()) {
    // DST is left out because it has its own target, dst_reader.
    if (format.extension != ".dst") extensions.push_back(format.extension);
  }
  return extensions;
}

const std::vector<Target>& Targets() {
  // Built on the first call and kept, so Targets() and SeedsFor see the same names for the rest of
  // the process.
  static const std::vector<Target> targets = [] {
    std::vector<Target> list = {
        {"design_reader", ReadDesign}, {"palette", ReadPalette},   {"symbol_set", ReadSymbolSet},
        {"settings", LoadSettings},    {"convert", ConvertDesign}, {"dst_reader", ReadDst},
    };
    for (std::string_view extension : EmbroideryReaderExtensions()) {
      list.push_back({std::string(extension.substr(1)) + "_reader",
                      [extension](Input bytes) { ReadEmbroidery(bytes, extension); }});
    }
    return list;
  }();
  return targets;
}

}  // namespace moraveen::fuzz
