/*
 * Builds the seed inputs for each fuzz target in memory: xkv designs through the test design-file
 * builder, palette, symbol-set and settings files as literal text, and embroidery files by running
 * the project's own writers over small hand-made patterns. SeedsFor maps a target name to its set,
 * with the same "<extension without dot>_reader" names that Targets() makes from
 * EmbroideryReaderExtensions(), so each non-DST embroidery reader gets seeds. Copies cut short of
 * valid files are added so readers also meet input that stops at known points.
 */
#include "FuzzSeeds.h"

#include <array>
#include <memory>

#include "FuzzTargets.h"
#include "formats/EmbWriter.h"
#include "formats/FormatTable.h"
#include "formats/dst/DstWriter.h"
#include "formats/pes/PesWriter.h"
#include "settings/uTargetCore.h"
#include "stitches/Interfaces.h"
#include "support/DesignFileBuilder.h"

namespace moraveen::fuzz {
namespace {

using test::DesignFileBuilder;

// The text's characters become the seed's bytes one for one, including any embedded zero or high
// byte.
Seed FromText(std::string name, std::string_view text) {
  return {std::move(name), {text.begin(), text.end()}};
}

// One design per version and part, all a few cells small.
std::vector<Seed> Designs() {
  // Each helper takes the builder by value and returns it after its chained calls, so callers pass
  // a fresh builder or a copy and get a separate design.
  const auto colours = [](DesignFileBuilder design) {
    return design.PaletteName("DMC")
        .CharsName("Standard Art Symbole")
        .FontName("BrandoviaArtSymbols110")
        .Color("Black", "310", 0x000000, 0)
        .Color("Red", "321", 0xC72B3B, 1)
        .Color("White", "-5", 0xFFFFFF, -1);
  };
  // A 3 x 2 grid with four of its six cells set, to indices 0, 1, 2 and 1; cells (1, 1) and (2, 0)
  // stay empty.
  const auto cells = [&](DesignFileBuilder design) {
    return colours(std::move(design)).Size(3, 2).Cell(0, 0, 0).Cell(1, 0, 1).Cell(2, 1, 2).Cell(0, 1, 1);
  };
  std::vector<Seed> seeds;
  // The bytes are built at the moment of the call, so later changes to a builder do not reach
  // seeds already added.
  const auto add = [&](std::string name, const DesignFileBuilder& design) {
    seeds.push_back({std::move(name), design.Build()});
  };
  // Truncating at 0 leaves a seed of zero bytes.
  add("empty.xkv", DesignFileBuilder().TruncateAt(0));
  add("v0_int_identifiers.xkv", cells(DesignFileBuilder().Version(0).ColorsVersion(0)));
  add("v2_background.xkv", cells(DesignFileBuilder().Version(2)).Background(0x102030));
  add("v3_back_stitches.xkv", cells(DesignFileBuilder().Version(3)).BackStitch(0, 0, 1, 1, 0xC72B3B));
  add("v4_quarters.xkv", cells(DesignFileBuilder().Version(4)).QuarterCell(1, 1, 0).QuarterCell(5, 3, 1));
  add("v5_text.xkv", cells(DesignFileBuilder().Version(5)).Text("Rose", {"first", "second"}));
  // Kept as a named builder so the seeds below copy it and change only the length or the
  // signature.
  const DesignFileBuilder full = cells(DesignFileBuilder().Version(6))
                                     .Lengths(0.006, 0.08, 0.003)
                                     .QuarterCell(0, 0, 1)
                                     .BackStitch(0, 0, 6, 4, 0x000000)
                                     .BackStitch(2, 0, 2, 4, 0x00FF00)
                                     .Text("Rose", {"line"})
                                     .FrenchKnot(3, 3, 0xC72B3B)
                                     .Rhode(2, 2, 0xFFFFFF, {{0, 0, 4, 4}, {4, 0, 0, 4}});
  add("v6_every_part.xkv", full);
  add("v6_no_rhodes.xkv", cells(DesignFileBuilder().Version(6)).WithoutRhodesBlock());
  // The copy ends 20 bytes past the start of the pixel block, found by OffsetOf, so reading stops
  // partway through the cells.
  add("v6_cut_in_the_pixels.xkv", DesignFileBuilder(full).TruncateAt(full.OffsetOf("pixels") + 20));
  // The signature's first byte picks the convert target's switches (bits 0, 1) and format (the rest).
  add("v6_to_pec_back_stitches_written.xkv", DesignFileBuilder(full).Signature({1 | 1 << 2, 0, 0, 0}));
  add("v6_to_pcs_stitched_like_crosses.xkv", DesignFileBuilder(full).Signature({2 | 2 << 2, 0, 0, 0}));
  add("v6_to_xxx_both_switches.xkv", DesignFileBuilder(full).Signature({3 | 3 << 2, 0, 0, 0}));
  add("v6_to_dst_back_stitches_written.xkv", DesignFileBuilder(full).Signature({1 | 4 << 2, 0, 0, 0}));
  // One cell using colour 1, under a symbol-set name given only here.
  add("v6_unknown_symbol_set.xkv",
      colours(DesignFileBuilder().Version(6)).CharsName("Other").Size(1, 1).Cell(0, 0, 1));
  return seeds;
}

// Four texts: CRLF lines with a version line; LF lines with a quoted name holding a comma, a
// trailing comma, signed numbers and numbers above 255, and a byte above 127; no version line,
// with a blank line and space-padded fields; and an empty file.
std::vector<Seed> Palettes() {
  return {
      FromText("demo.ctb",
               "###Demo\r\n;$V1\r\n310,0,0,0,12\r\nBlack,310,0,0,0,3\r\nWhite,blanc,255,255,255,1\r\n"),
      FromText("quoted.ctb",
               "###Silk\n;$V2\n\"Light Blue, pale\",LB,173,216,230,5\nLight Blue,173,216,230,5\n"
               "Gold,255,215,0,7,9,\nX,256,-1,+300,0\nCr\xE8me,ecru,240,234,218,2"),
      FromText("no_version.ctb", "###Wool\nBlack,0,0,0,1\n\n\t 1 , 2 ,3,4,5 \n"),
      FromText("empty.ctb", ""),
  };
}

// The codes include 0 and 65535; the second set has a quoted font line and an unsigned plus; the
// third has its three header lines and no code lines.
std::vector<Seed> SymbolSets() {
  return {
      FromText("standard.chr",
               "Standard Art Symbole\r\nStandard\r\nBrandoviaArtSymbols110,0,2\r\n65\r\n128\r\n169\r\n"
               "65535\r\n0\r\n"),
      FromText("quoted_font.chr", "Cross\nKreuz\n\"Symbol Font\",\"1\",x\n97\n+98\n"),
      FromText("header_only.chr", "Empty\n\nArial"),
  };
}

std::vector<Seed> SettingsFiles() {
  // The zero bytes inside mean the length must come from sizeof; the minus one drops the array's
  // own terminating zero.
  static constexpr char kUtf16[] = "\xFF\xFE{\0\"\0t\0h\0r\0e\0a\0d\0T\0h\0i\0k\0\"\0:\0\x31\0}\0";
  return {
      FromText("defaults.cfg",
               "{\"threadThik\":0.300000011920929,\"widthofCrosses\":3,\"heightofCrosses\":3,"
               "\"writeBackStitches\":false,\"stitchLikeCross\":false}"),
      FromText("lenient.cfg",
               "\xEF\xBB\xBF{ \"WIDTHOFCROSSES\" : \"4.5\", \"heightofcrosses\": 2.5e0,"
               " \"StitchLikeCross\": true, \"note\": [null, {}] }"),
      FromText("utf16.cfg", std::string_view(kUtf16, sizeof kUtf16 - 1)),
      FromText("empty_object.cfg", "{}"),
      FromText("not_json.cfg", "threadThik=0.3"),
  };
}

// Written by the DST writer: long moves split in several records, a colour change, the end; then
// cut where a reader must refuse.
std::vector<Seed> DstFiles() {
  // DST bytes are written straight from the points, with no NormalizeForWriter step, unlike the
  // other formats below.
  const auto written = [](std::initializer_list<std::array<double, 3>> points) {
    EmbPattern pattern;
    for (const auto& [x, y, cmd] : points) pattern.addStitchAbs(x, y, static_cast<std::int32_t>(cmd));
    std::vector<std::uint8_t> bytes;
    DstWriter writer;
    static_cast<Writer&>(writer).Write(pattern, bytes);
    return bytes;
  };
  const std::vector<std::uint8_t> full = written({{0, 0, STITCH},
                                                  {300, 100, STITCH},
                                                  {300, 100, COLOR_CHANGE},
                                                  {-250, 40, STITCH},
                                                  {-250, 400, JUMP},
                                                  {-240, 410, STITCH},
                                                  {-240, 410, END}});
  // Keeps the first size bytes of the full file; size must not exceed full.size().
  const auto cut = [&](std::string name, std::size_t size) {
    return Seed{std::move(name), {full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size)}};
  };
  // With 3-byte records, dropping 3 bytes removes the last record, dropping 4 also leaves a record
  // two bytes long, and 100 bytes stops inside the 512-byte header that ReadDst assumes.
  return {
      {"two_colours.dst", full},
      {"empty_pattern.dst", written({})},
      cut("no_end_record.dst", full.size() - 3),
      cut("record_cut_off.dst", full.size() - 4),
      cut("header_cut_off.dst", 100),
  };
}

// Written by the format's own writer: short and long moves, a jump, three colours (one coming
// back), and an empty pattern; then cut where a reader must refuse. PES comes in both versions,
// full and truncated.
std::vector<Seed> EmbroideryFiles(std::string_view extension) {
  // The writer comes from the format table by extension; SeedsFor passes only extensions taken
  // from that table, so one is found. A non-zero pesVersion replaces it with a PesWriter of that
  // version.
  const auto written = [extension](std::initializer_list<std::array<double, 3>> points, int pesVersion,
                                   bool truncated) {
    EmbPattern pattern;
    pattern.name = "Seed";
    for (const auto& [x, y, cmd] : points) pattern.addStitchAbs(x, y, static_cast<std::int32_t>(cmd));
    // Three threads whose first and third colours are equal, one for each stop.
    for (TAlphaColor color : {0xFFC8102Eu, 0xFF13477Du, 0xFFC8102Eu})
      pattern.ThreadList.push_back(std::make_shared<EmbThread>(color, "thread", "321"));
    std::shared_ptr<Writer> writer;
    for (const EmbFormat& format : EmbFormats()) {
      if (format.extension == extension) writer = format.create();
    }
    if (pesVersion != 0) writer = std::make_shared<PesWriter>(pesVersion, truncated);
    NormalizeForWriter(pattern, *writer);
    std::vector<std::uint8_t> bytes;
    writer->Write(pattern, bytes);
    return bytes;
  };
  // Ten points with two colour changes, so the pattern sews three stops.
  const auto full = [&](int pesVersion, bool truncated) {
    return written({{0, 0, STITCH},
                    {300, 100, STITCH},
                    {300, 100, COLOR_CHANGE},
                    {-250, 40, STITCH},
                    {-250, 400, JUMP},
                    {-240, 410, STITCH},
                    {-200, 380, STITCH},
                    {-200, 380, COLOR_CHANGE},
                    {-190, 385, STITCH},
                    {-190, 385, END}},
                   pesVersion, truncated);
  };
  const std::string ext(extension);
  std::vector<Seed> seeds;
  // Each file is added whole and as its first half, e.g. 101 bytes keep 50.
  const auto add = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    seeds.push_back({name + ext, bytes});
    seeds.push_back({name + "_cut" + ext,
                     {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)}});
  };
  // PES gets four files, versions 1 and 6 each full and truncated; every other format gets one.
  if (extension == ".pes") {
    add("v1", full(1, false));
    add("v1_truncated", full(1, true));
    add("v6", full(6, false));
    add("v6_truncated", full(6, true));
  } else {
    add("three_colours", full(0, false));
  }
  // The empty pattern is written as PES version 6 or with the format's own writer, and gets no cut
  // copy.
  seeds.push_back({"empty_pattern" + ext, written({}, extension == ".pes" ? 6 : 0, false)});
  return seeds;
}

}  // namespace

// The convert target shares the design seeds; an unknown name gets an empty list.
std::vector<Seed> SeedsFor(std::string_view target) {
  if (target == "design_reader" || target == "convert") return Designs();
  if (target == "palette") return Palettes();
  if (target == "symbol_set") return SymbolSets();
  if (target == "settings") return SettingsFiles();
  if (target == "dst_reader") return DstFiles();
  for (std::string_view extension : EmbroideryReaderExtensions()) {
    // substr(1) drops the extension's dot, so ".pes" matches "pes_reader".
    if (target == std::string(extension.substr(1)) + "_reader") return EmbroideryFiles(extension);
  }
  return {};
}

}  // namespace moraveen::fuzz
