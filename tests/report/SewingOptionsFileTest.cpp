// Files written with the sewing options, read back the way the report reads them: every format
// keeps each colour's stitch points under the travel order, and trims stand only before long
// jumps and only in formats that have trims.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/FormatTable.h"
#include "output/WriteEmbFile.h"
#include "report/SewingReport.h"
#include "report/WrittenStitches.h"
#include "settings/uTargetCore.h"
#include "support/ChartDesign.h"

namespace moraveen {
namespace {

// One file read back: its records in order and the units per millimetre the reader reports, 10
// until Read sets it.
struct ReadBack {
  std::vector<StitchRecord> records;
  double unitsPerMm = 10;
};

class SewingOptionsFileTest : public ::testing::TestWithParam<EmbFormat> {
 protected:
  // Every case encodes the same chart design with crosses of 2.5 mm; only the format and the
  // sewing options vary.
  SewingOptionsFileTest() : chart(test::MakeChartDesign(36, 26, 4, 10, 0.2, 5)) {
    settings.SetWidthOfCrosses(2.5f);
    settings.SetHeightOfCrosses(2.5f);
    settings.SetThreadThik(0.3f);
  }

  std::vector<std::uint8_t> Encode(const SewingOptions& sewing) const {
    // The file name carries the parameter's extension, so each instance writes its own format.
    const std::string name = "chart" + std::string(GetParam().extension);
    return *EncodeEmbFile(name, chart.design, chart.colorList, settings, nullptr, sewing);
  }

  ReadBack Read(const std::vector<std::uint8_t>& bytes) const {
    ReadBack back;
    const StitchReader reader = StitchReaderFor(std::string(GetParam().extension));
    // The reader calls back once per record, and the records are kept in file order.
    back.unitsPerMm = reader(bytes, [&back](const StitchRecord& r) { back.records.push_back(r); }).unitsPerMm;
    return back;
  }

  test::ChartDesign chart;
  TTargetSettings settings;
};

// PCS writes the point of a colour change as a stitch of the next colour: that record is left out.
std::vector<std::set<std::pair<std::int64_t, std::int64_t>>> StitchPointsPerStop(const ReadBack& back,
                                                                                 bool pcs) {
  // Starts with one set for the first colour and opens another at each colour change. Sets ignore
  // order and repeats, so a new travel order compares equal when the same points are sewn.
  std::vector<std::set<std::pair<std::int64_t, std::int64_t>>> stops(1);
  for (std::size_t i = 0; i < back.records.size(); ++i) {
    const StitchRecord& r = back.records[i];
    if (r.command == StitchCommand::ColorChange) stops.emplace_back();
    const bool changePoint = pcs && i > 0 && back.records[i - 1].command == StitchCommand::ColorChange;
    if (r.command == StitchCommand::Stitch && !changePoint) stops.back().insert({r.x, r.y});
  }
  return stops;
}

// Consecutive jump records count as one jump: only a record that starts a run adds to the count.
std::int64_t JumpRuns(const ReadBack& back) {
  std::int64_t runs = 0;
  for (std::size_t i = 0; i < back.records.size(); ++i) {
    runs += back.records[i].command == StitchCommand::Jump &&
            (i == 0 || back.records[i - 1].command != StitchCommand::Jump);
  }
  return runs;
}

TEST_P(SewingOptionsFileTest, TravelOrderKeepsEveryColoursStitchPointsWithFewerJumps) {
  const ReadBack plain = Read(Encode({}));
  const ReadBack ordered = Read(Encode({.optimizeOrder = true}));
  const bool pcs = GetParam().extension == ".pcs";
  EXPECT_EQ(StitchPointsPerStop(ordered, pcs), StitchPointsPerStop(plain, pcs));
  EXPECT_LT(JumpRuns(ordered), JumpRuns(plain));
  // Ordering must need no more jumps than the design has edge-connected regions.
  EXPECT_LE(JumpRuns(ordered), test::EdgeConnectedRegions(chart.design));
}

TEST_P(SewingOptionsFileTest, TrimsOnlyBeforeJumpsLongerThanTheLimitWhereTheFormatHasThem) {
  // The limit is in millimetres; jump lengths in file units are divided by unitsPerMm to match.
  constexpr double limit = 6;
  const SewingOptions sewing{.optimizeOrder = true, .trimJumpsMm = limit};
  const ReadBack back = Read(Encode(sewing));
  const ReadBack untrimmed = Read(Encode({.optimizeOrder = true}));
  std::int64_t trims = 0;
  std::int64_t longJumps = 0;
  // needle holds the last record before the current one, trims excluded, so a jump's length runs
  // from there to the last record of its run.
  StitchRecord needle;
  for (std::size_t i = 0; i < back.records.size(); ++i) {
    const StitchRecord& r = back.records[i];
    if (r.command == StitchCommand::Jump && (i == 0 || back.records[i - 1].command != StitchCommand::Jump)) {
      // The whole run of jump records is one jump.
      std::size_t end = i;
      while (end + 1 < back.records.size() && back.records[end + 1].command == StitchCommand::Jump) ++end;
      const double mm = std::hypot(static_cast<double>(back.records[end].x - needle.x),
                                   static_cast<double>(back.records[end].y - needle.y)) /
                        back.unitsPerMm;
      // A jump counts as trimmed only when the record just before its run is a trim.
      const bool trimmed = i > 0 && back.records[i - 1].command == StitchCommand::Trim;
      longJumps += mm > limit;
      // A long jump must be trimmed exactly when the format has trims, and a short one never.
      EXPECT_EQ(trimmed, GetParam().trims && mm > limit) << "jump at record " << i << " of " << mm << " mm";
    }
    if (r.command == StitchCommand::Trim) {
      ++trims;
      ASSERT_LT(i + 1, back.records.size());
      EXPECT_EQ(back.records[i + 1].command, StitchCommand::Jump);
    }
    if (r.command != StitchCommand::Trim) needle = r;
  }
  // At least one jump exceeds 6 mm, so the trim checks test something.
  EXPECT_GT(longJumps, 0);
  EXPECT_EQ(trims, GetParam().trims ? longJumps : 0);
  // Trims are written before jumps without changing how many jumps there are.
  EXPECT_EQ(JumpRuns(back), JumpRuns(untrimmed));

  // The report computed from the design must count the same trims and jumps as the file, and mark
  // trims unsupported where the format lacks them.
  const SewingReport report = MakeSewingReport(chart.design, chart.colorList, settings,
                                               std::string(GetParam().extension), {}, sewing);
  EXPECT_EQ(report.trims, trims);
  EXPECT_EQ(report.trimsUnsupported, !GetParam().trims);
  EXPECT_EQ(report.jumps, JumpRuns(back));
}

// A file the options leave without trims or locks is the plain file, byte for byte.
TEST_P(SewingOptionsFileTest, ATrimLimitBeyondEveryJumpWritesThePlainFile) {
  // 100000 mm exceeds every jump here, so no trim is written.
  EXPECT_EQ(Encode({.trimJumpsMm = 100000.0}), Encode({}));
}

// Test names are the extension without its dot.
INSTANTIATE_TEST_SUITE_P(Formats, SewingOptionsFileTest,
                         ::testing::ValuesIn(EmbFormats().begin(), EmbFormats().end()),
                         [](const auto& info) { return std::string(info.param.extension.substr(1)); });

}  // namespace
}  // namespace moraveen
