/*
 * Checks the sewing report that MakeSewingReport builds for a design and a file format against the
 * file EncodeEmbFile writes. It covers counts of stitches, jumps and colour changes, the order and
 * naming of colour stops, size, time, thread length and the printed text. Most cases use
 * TwoColourDesign, whose report counts 12 stitches, 2 jumps and 1 colour change. DecodedRecords
 * turns each format's bytes into one record list, so counts compare across formats.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/Error.h"
#include "output/WriteEmbFile.h"
#include "report/ReportFixtures.h"
#include "report/SewingReport.h"
#include "support/EmbroideryDecoders.h"

namespace moraveen {
namespace {

std::string TextOf(const SewingReport& report) {
  std::ostringstream text;
  WriteReportText(report, text);
  return text.str();
}

using test::Cmd;
using test::Decoded;

// Consecutive jump records form one jump, the way the report is expected to count them.
std::int64_t JumpRuns(const std::vector<Decoded>& records) {
  std::int64_t runs = 0;
  for (std::size_t i = 0; i < records.size(); ++i)
    runs += records[i].cmd == Cmd::Jump && (i == 0 || records[i - 1].cmd != Cmd::Jump);
  return runs;
}

std::int64_t CountOf(const std::vector<Decoded>& records, Cmd cmd) {
  std::int64_t n = 0;
  for (const Decoded& d : records) n += d.cmd == cmd;
  return n;
}

// The file's records as the test suite's own decoders read them, PCS records as commands.
std::vector<Decoded> DecodedRecords(const std::string& extension, const std::vector<std::uint8_t>& bytes) {
  if (extension == ".pes") return test::DecodePesFile(bytes).pec.stitches;
  if (extension == ".pec") return test::DecodePecFile(bytes).stitches;
  if (extension == ".xxx") return test::DecodeXxxFile(bytes).stitches;
  // Any extension other than .pes, .pec and .xxx is decoded as PCS. A colour-change record becomes
  // a colour change, flags 4 a jump, and anything else a stitch.
  std::vector<Decoded> records;
  for (const test::PcsRecord& r : test::DecodePcsFile(bytes).records)
    records.push_back({r.X, r.Y, r.colorChange ? Cmd::ColorChange : r.flags == 4 ? Cmd::Jump : Cmd::Stitch});
  return records;
}

struct CountCase {
  std::string name;
  std::string extension;
  std::int64_t stitches;
  std::vector<std::int64_t> stopStitches;
  // 00 00 records that only close a jump: the decoder reads them as stitches of no length.
  std::int64_t jumpClosers;
};

class ReportCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ReportCounts, AreThoseOfTheWrittenFile) {
  const CountCase& row = GetParam();
  const test::ReportDesign d = test::TwoColourDesign();
  const SewingReport report = MakeSewingReport(d.design, d.colorList, test::CrossSettings(), row.extension);

  EXPECT_EQ(report.stitches, row.stitches);
  EXPECT_EQ(report.jumps, 2);
  EXPECT_EQ(report.colorChanges, 1);
  EXPECT_EQ(report.trims, 0);
  std::vector<std::int64_t> stopStitches;
  for (const SewingStop& stop : report.stops) stopStitches.push_back(stop.stitches);
  EXPECT_EQ(stopStitches, row.stopStitches);

  // The same design and settings are encoded for real, so the report's counts are checked against
  // the file.
  const auto bytes = EncodeEmbFile("two" + row.extension, d.design, d.colorList, test::CrossSettings());
  ASSERT_TRUE(bytes);
  const std::vector<Decoded> records = DecodedRecords(row.extension, *bytes);
  // For .pes and .pec the decoder sees 12 + 2 = 14 stitches, two of them zero-length jump closers
  // that the report leaves out.
  EXPECT_EQ(CountOf(records, Cmd::Stitch), report.stitches + row.jumpClosers) << test::ToString(records);
  EXPECT_EQ(JumpRuns(records), report.jumps);
  EXPECT_EQ(CountOf(records, Cmd::ColorChange), report.colorChanges);
}

// PCS counts 14 stitches: its second stop has 6, the 4 of B's cross plus the colour-change and end
// points it also sews.
INSTANTIATE_TEST_SUITE_P(
    Formats, ReportCounts,
    ::testing::Values(CountCase{"pes_counts_the_pattern_stitches", ".pes", 12, {8, 4}, 2},
                      CountCase{"pec_counts_the_pattern_stitches", ".pec", 12, {8, 4}, 2},
                      CountCase{"pcs_also_sews_its_colour_change_and_end_points", ".pcs", 14, {8, 6}, 0},
                      CountCase{"xxx_writes_no_end_point", ".xxx", 12, {8, 4}, 0}),
    [](const auto& info) { return info.param.name; });

TEST(SewingReport, PesStopsFollowTheSewingOrderWithTheClaimedPecThreads) {
  // Blue alone on the top row is sewn first; the near-red finds Red taken and gets Vermillion.
  const test::ReportDesign d(3, 2, {0xFFFF0000, 0xFFF01818, 0xFFFFFFFF, 0xFF0000FF},
                             {{0, 0, 3}, {0, 1, 0}, {1, 1, 1}, {2, 1, 2}});
  const SewingReport report = MakeSewingReport(d.design, d.colorList, test::CrossSettings(), ".pes");
  struct Stop {
    TAlphaColor color;
    std::string thread;
    std::string catalog;
    bool operator==(const Stop&) const = default;
  };
  std::vector<Stop> stops;
  for (const SewingStop& stop : report.stops) {
    stops.push_back({stop.designColor, stop.Thread(), stop.Catalog()});
    // order is 1-based and follows the report's sewing order.
    EXPECT_EQ(stop.order, static_cast<std::int32_t>(stops.size()));
  }
  const std::vector<Stop> expected{{0xFF0000FF, "Ultramarine", "21"},
                                   {0xFFFF0000, "Red", "5"},
                                   {0xFFF01818, "Vermillion", "28"},
                                   {0xFFFFFFFF, "White", "29"}};
  EXPECT_TRUE(stops == expected);
}

TEST(SewingReport, PcsAndXxxStopsNameTheColourWritten) {
  const test::ReportDesign d = test::TwoColourDesign();
  // For these formats each stop's thread reads as its colour in #RRGGBB form, with an empty
  // catalog.
  for (const std::string extension : {".pcs", ".xxx"}) {
    const SewingReport report = MakeSewingReport(d.design, d.colorList, test::CrossSettings(), extension);
    ASSERT_EQ(report.stops.size(), 2u) << extension;
    EXPECT_EQ(report.stops[0].Thread(), "#AA0000") << extension;
    EXPECT_EQ(report.stops[1].Thread(), "#00BB00") << extension;
    EXPECT_EQ(report.stops[1].Catalog(), "") << extension;
  }
}

struct ArithmeticCase {
  std::string name;
  std::string extension;
  SewingSpeed speed;
  double minutes;
};

class ReportArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

// 80 x 40 units; A's thread: 4 diagonals of 28.28 units and 2 sides of 20, B's: 2 diagonals and 1
// side; the first stitch and each stitch right after a jump add nothing.
TEST_P(ReportArithmetic, SizeTimeAndThreadLength) {
  const ArithmeticCase& row = GetParam();
  const test::ReportDesign d = test::TwoColourDesign();
  const SewingReport report =
      MakeSewingReport(d.design, d.colorList, test::CrossSettings(), row.extension, row.speed);
  // 80 x 40 units are 8 x 4 mm, and the PCS row must give the same size.
  EXPECT_DOUBLE_EQ(report.widthMm, 8.0);
  EXPECT_DOUBLE_EQ(report.heightMm, 4.0);
  EXPECT_NEAR(report.minutes, row.minutes, 1e-9);
  ASSERT_EQ(report.stops.size(), 2u);
  // A: 4 x 28.284 + 2 x 20 = 153.137 units = 15.3137 mm = 0.0153137 m. B: 2 x 28.284 + 20 = 76.569
  // units = 0.0076569 m. The PCS row expects the same metres.
  EXPECT_NEAR(report.stops[0].lengthM, 0.0153137, 1e-7);
  EXPECT_NEAR(report.stops[1].lengthM, 0.0076569, 1e-7);
}

// Worked minutes: 12 / 600 = 0.02, plus 30 s = 0.5, gives 0.52; 12 / 120 = 0.1, plus 45 s = 0.75,
// gives 0.85. A speed gives stitches per minute, then seconds per colour change.
INSTANTIATE_TEST_SUITE_P(Speeds, ReportArithmetic,
                         ::testing::Values(
                             // 12 stitches / 600 per minute + one change of 30 s
                             ArithmeticCase{"default_speed", ".pes", {}, 0.52},
                             // 12 / 120 + 45 s
                             ArithmeticCase{"slow_machine_long_change", ".pes", {120, 45}, 0.85},
                             // PCS measures in sixths of a millimetre; its 14 stitches / 600 + 30 s
                             ArithmeticCase{"pcs_units", ".pcs", {}, 14.0 / 600 + 0.5}),
                         [](const auto& info) { return info.param.name; });

// A file of a million colour changes keeps one record of each thread's names, shared by its stops.
TEST(SewingReport, StopsOfOneThreadShareItsNames) {
  test::ReportDesign d = test::TwoColourDesign();
  // A back stitch in colour A, sewn after B, opens a third stop in A's colour.
  d.design.BackStitches = {{{0, 0}, {2, 0}, 0xFFAA0000, 0}};  // colour A again, after B
  TTargetSettings settings = test::CrossSettings();
  settings.SetWriteBackStitches(true);
  const SewingReport report = MakeSewingReport(d.design, d.colorList, settings, ".pes");
  ASSERT_EQ(report.stops.size(), 3u);
  EXPECT_EQ(report.stops[2].Thread(), report.stops[0].Thread());
  // names is compared as a pointer: stops 0 and 2 hold the very same record, and B's stop holds
  // another.
  EXPECT_EQ(report.stops[2].names, report.stops[0].names);
  EXPECT_NE(report.stops[1].names, report.stops[0].names);
}

TEST(SewingReport, TextNamesTheSpeedAndEveryStop) {
  const test::ReportDesign d = test::TwoColourDesign();
  const std::string text = TextOf(MakeSewingReport(d.design, d.colorList, test::CrossSettings(), ".pes"));
  // The 0.52 minutes are printed to one decimal, as 0.5.
  for (const char* part :
       {"Stitches:        12\n", "Jumps:           2\n", "Colour changes:  1\n",
        "Size:            8.0 x 4.0 mm\n", "0.5 min at 600 stitches per minute and 30 s per colour change\n",
        "#AA0000", "#00BB00", "8 stitches", "4 stitches"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
}

TEST(SewingReport, TheFormatIsNamedInAnyCase) {
  const test::ReportDesign d = test::TwoColourDesign();
  // Extensions match in any case and are stored in lower case, with the same counts and threads as
  // the lower-case report.
  const std::vector<std::pair<std::string, std::string>> names = {
      {".PES", ".pes"}, {".Pcs", ".pcs"}, {".DST", ".dst"}};
  for (const auto& [asked, lower] : names) {
    const SewingReport report = MakeSewingReport(d.design, d.colorList, test::CrossSettings(), asked);
    const SewingReport expected = MakeSewingReport(d.design, d.colorList, test::CrossSettings(), lower);
    EXPECT_EQ(report.extension, lower);
    EXPECT_EQ(report.stitches, expected.stitches) << asked;
    ASSERT_EQ(report.stops.size(), expected.stops.size()) << asked;
    for (std::size_t k = 0; k < report.stops.size(); ++k) {
      EXPECT_EQ(report.stops[k].Thread(), expected.stops[k].Thread()) << asked;
      EXPECT_EQ(report.stops[k].stitches, expected.stops[k].stitches) << asked;
    }
  }
}

// A stitcher matches threads by the chart: each stop names the chart's colour, then the thread to load.
TEST(SewingReport, StopsNameTheChartsColourBeforeTheThread) {
  test::ReportDesign d = test::TwoColourDesign();
  d.design.Colors[0].colorName = "Rose Red";
  d.design.Colors[0].colorID = "321";
  d.design.Colors[1].colorName = "Leaf Green";
  d.design.Colors[1].colorID = "699";
  // A back stitch in a colour the design's colours lack.
  d.design.BackStitches = {{{0, 0}, {2, 0}, 0xFF13477D, 0}};
  TTargetSettings settings = test::CrossSettings();
  settings.SetWriteBackStitches(true);
  const SewingReport report = MakeSewingReport(d.design, d.colorList, settings, ".pes");
  std::vector<std::string> names;
  for (const SewingStop& stop : report.stops) names.push_back(stop.ChartName());
  // A chart name joins colorName and colorID with a space. The back stitch's colour, absent from
  // the design's colours, falls back to #RRGGBB.
  EXPECT_EQ(names, (std::vector<std::string>{"Rose Red 321", "Leaf Green 699", "#13477D"}));

  const std::string text = TextOf(report);
  // Each row holds the stop number right-aligned in four places, the written colour and the chart
  // name. Then come a dash and the thread with its catalog in brackets, padded to a column, and
  // last the stitch count; the back stitch gives 2 stitches.
  for (const char* line : {"   1  #AA0000  Rose Red 321 \u2014 Red (5)                           8 stitches",
                           "   2  #00BB00  Leaf Green 699 \u2014 Moss Green (56)                 4 stitches",
                           "   3  #13477D  #13477D \u2014 Ultramarine (21)                       2 stitches"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST(SewingReport, RefusesAFormatItCannotRead) {
  const test::ReportDesign d = test::TwoColourDesign();
  try {
    MakeSewingReport(d.design, d.colorList, test::CrossSettings(), ".exp");
    FAIL() << "no error";
  } catch (const Error& e) {
    // The message names the extension asked for and lists the five extensions the report reads.
    EXPECT_STREQ(e.what(), "no sewing report for \".exp\" files (it reads .pes, .pec, .pcs, .xxx, .dst)");
  }
}

// DST stores no threads: its stops follow the design's colours and name no thread.
TEST(SewingReport, DstStopsFollowTheDesignColoursWithoutThreads) {
  const test::ReportDesign d = test::TwoColourDesign();
  const SewingReport report = MakeSewingReport(d.design, d.colorList, test::CrossSettings(), ".dst");
  // DST still counts the one colour change and reports 8 x 4 mm.
  EXPECT_EQ(report.colorChanges, 1);
  ASSERT_EQ(report.stops.size(), 2u);
  EXPECT_EQ(report.stops[0].designColor, 0xFFAA0000u);
  EXPECT_EQ(report.stops[1].designColor, 0xFF00BB00u);
  EXPECT_TRUE(report.stops[0].Thread().empty() && report.stops[1].Thread().empty());
  EXPECT_EQ(report.widthMm, 8.0);
  EXPECT_EQ(report.heightMm, 4.0);
}

}  // namespace
}  // namespace moraveen
