#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CliFixture.h"

namespace moraveen::test {
namespace {

// The fixture's design with crosses of 2 x 2 mm: red at cells (0, 0) and (1, 0), blue at (2, 0),
// stitched as crosses, the blue back stitch from (0, 4) to (6, 4) in half cells.
std::vector<std::string> ReportArgs(const fs::path& design, std::vector<std::string> more) {
  std::vector<std::string> args{"report", design.string(),       "--cross-width",  "2", "--cross-height",
                                "2",      "--stitch-like-cross", "--back-stitches"};
  args.insert(args.end(), more.begin(), more.end());
  return WithLibrary(args);
}

TEST_F(CliTest, ReportJsonCountsStitchesAndNamesThePecThreads) {
  const CliResult result = RunCli(scratch, ReportArgs(design, {"--json"}));
  ASSERT_EQ(result.status, 0) << result.err;
  const auto report = nlohmann::ordered_json::parse(result.out);
  std::vector<std::string> keys;
  for (const auto& item : report.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"stitches", "jumps", "colorChanges", "trims", "widthMm",
                                            "heightMm", "minutes", "stitchKinds", "passesPerLeg",
                                            "topLegShare", "shortestStitchMm", "longestStitchMm",
                                            "stitchesUnder1mm", "chartStitches", "partialOnly", "stops"}));
  // 3 crosses of 4 stitches and a back stitch of 2; a colour change to the back stitch.
  EXPECT_EQ(report["stitches"], 14);
  EXPECT_EQ(report["jumps"], 1);
  EXPECT_EQ(report["colorChanges"], 2);
  EXPECT_EQ(report["trims"], 0);
  EXPECT_DOUBLE_EQ(report["widthMm"].get<double>(), 6.0);
  EXPECT_DOUBLE_EQ(report["heightMm"].get<double>(), 4.0);
  // 14 / 600 min + 2 x 30 s
  EXPECT_NEAR(report["minutes"].get<double>(), 14.0 / 600 + 1.0, 1e-9);
  ASSERT_EQ(report["stops"].size(), 3u);
  EXPECT_EQ(report["stops"][0]["order"], 1);
  EXPECT_EQ(report["stops"][0]["color"], "#C8102E");
  EXPECT_EQ(report["stops"][0]["chartName"], "Rose Red 321");
  EXPECT_EQ(report["stops"][1]["chartName"], "Royal Blue 797");
  EXPECT_EQ(report["stops"][2]["chartName"], "Royal Blue 797")
      << "the back stitch's colour is a chart colour";
  EXPECT_EQ(report["stops"][0]["thread"], "Dark Fuschia");
  EXPECT_EQ(report["stops"][0]["catalog"], "51");
  EXPECT_EQ(report["stops"][0]["stitches"], 8);
  EXPECT_EQ(report["stops"][1]["color"], "#13477D");
  EXPECT_EQ(report["stops"][1]["stitches"], 4);
  EXPECT_EQ(report["stops"][2]["color"], "#13477D");
  EXPECT_EQ(report["stops"][2]["stitches"], 2);
  // The back stitch runs 3 cells, 60 units: 6 mm of thread.
  EXPECT_NEAR(report["stops"][2]["lengthM"].get<double>(), 0.006, 1e-9);
  // Each cross of the settings: two legs, '/' sewn last, and a stitch along its bottom edge.
  EXPECT_EQ(report["stitchKinds"],
            (nlohmann::ordered_json{
                {"legs", 6}, {"travel", 0}, {"edge", 3}, {"back", 1}, {"lock", 0}, {"knot", 0}}));
  EXPECT_EQ(report["passesPerLeg"], (nlohmann::ordered_json{{"min", 1}, {"max", 1}}));
  EXPECT_EQ(report["topLegShare"], 1.0);
  EXPECT_EQ(report["stitchesUnder1mm"], 0);
  EXPECT_NEAR(report["shortestStitchMm"].get<double>(), 2.0, 1e-9);  // an edge
  EXPECT_NEAR(report["longestStitchMm"].get<double>(), 6.0, 1e-9);   // the back stitch
  EXPECT_EQ(report["stops"][2]["stitchKinds"]["back"], 1);
  EXPECT_EQ(report["stops"][2]["passesPerLeg"], nullptr);
}

// The stitch styles measured as the cloth will show them: every leg its passes, the top leg last,
// no thread outside the legs and nothing shorter than a millimetre.
// The stops are written one by one: the document must read as one written whole, with and without
// stops (a DST file of a header and its end record has none).
TEST_F(CliTest, ReportJsonIsIndentedAsOneDocument) {
  std::string emptyDst(512, ' ');
  emptyDst.replace(0, 5, "LA:e\r");
  emptyDst[125] = 0x1A;
  emptyDst += std::string("\0\0\xF3", 3);
  scratch.Write("empty.dst", emptyDst);
  for (const std::vector<std::string>& args :
       {ReportArgs(design, {"--json"}),
        std::vector<std::string>{"report", (scratch / "empty.dst").string(), "--json"}}) {
    const CliResult result = RunCli(scratch, args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, nlohmann::ordered_json::parse(result.out).dump(2) + "\n") << args[1];
  }
}

TEST_F(CliTest, ReportOfAStyleMeasuresItsLegsAndTopLegs) {
  const CliResult result =
      RunCli(scratch, WithLibrary({"report", design.string(), "--json", "--style", "cross", "--passes", "4",
                                   "--cross-width", "3", "--cross-height", "3", "--back-stitches"}));
  ASSERT_EQ(result.status, 0) << result.err;
  const auto report = nlohmann::ordered_json::parse(result.out);
  // Three cells of four half-legs sewn four times each.
  EXPECT_EQ(report["stitchKinds"]["legs"], 48);
  EXPECT_EQ(report["stitchKinds"]["travel"], 0);
  EXPECT_EQ(report["stitchKinds"]["edge"], 0);
  EXPECT_EQ(report["passesPerLeg"], (nlohmann::ordered_json{{"min", 4}, {"max", 4}}));
  EXPECT_EQ(report["topLegShare"], 1.0);
  EXPECT_EQ(report["stitchesUnder1mm"], 0);
  EXPECT_NEAR(report["shortestStitchMm"].get<double>(), std::sqrt(2.0) * 1.5, 0.01);
}

// Tie-ins and tie-offs are short by design: the report counts them apart, not as stitches under 1 mm.
TEST_F(CliTest, ReportOfAStyleWithLockStitchesCountsThemApart) {
  const CliResult result =
      RunCli(scratch, WithLibrary({"report", design.string(), "--json", "--style", "cross", "--lock-stitches",
                                   "--cross-width", "3", "--cross-height", "3", "--no-back-stitches"}));
  ASSERT_EQ(result.status, 0) << result.err;
  const auto report = nlohmann::ordered_json::parse(result.out);
  // Two lines (a region of each colour), each tied in and off with four stitches.
  EXPECT_EQ(report["stitchKinds"]["lock"], 16);
  EXPECT_EQ(report["stitchKinds"]["travel"], 0);
  EXPECT_EQ(report["stitchesUnder1mm"], 0);
}

TEST_F(CliTest, StyleOptionsAreCheckedBeforeAnythingIsSewn) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"odd passes for a half-leg style", {"--style", "cross", "--passes", "3"}, 2, "2 or 4 times, not 3"},
      {"four passes corner to corner", {"--style", "cross-hand", "--passes", "4"}, 2, "1 or 2 times, not 4"},
      {"unknown style", {"--style", "satin"}, 2, "satin"},
      {"18 count is too fine for half-legs", {"--style", "cross", "--count", "18"}, 1, "stitches of 0.99 mm"},
      {"a count and a width", {"--count", "14", "--cross-width", "2"}, 2, "excludes"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"report", design.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = RunCli(scratch, WithLibrary(args));
    EXPECT_EQ(result.status, c.status) << c.what << "\n" << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.what << "\n" << result.err;
  }
}

TEST_F(CliTest, AFabricCountSetsTheCrossSize) {
  const CliResult result = RunCli(scratch, WithLibrary({"report", design.string(), "--json", "--count", "14",
                                                        "--stitch-like-cross", "--no-back-stitches"}));
  ASSERT_EQ(result.status, 0) << result.err;
  // One row of three cells of 1.81 mm, each sewn on whole tenths of a millimetre (19 units).
  const auto report = nlohmann::ordered_json::parse(result.out);
  EXPECT_NEAR(report["widthMm"].get<double>(), 5.7, 1e-9);
  EXPECT_NEAR(report["heightMm"].get<double>(), 1.9, 1e-9);
}

TEST_F(CliTest, ReportTextForXxxNamesTheColoursWrittenAndTheSpeed) {
  const CliResult result =
      RunCli(scratch, ReportArgs(design, {"--format", "xxx", "--speed", "140", "--change-time", "12"}));
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* part : {"Stitches:        14\n", "Colour changes:  2\n", "Size:            6.0 x 4.0 mm\n",
                           "0.5 min at 140 stitches per minute and 12 s per colour change\n",
                           "#C8102E  Rose Red 321 \u2014 #C8102E", "#13477D  Royal Blue 797 \u2014 #13477D"})
    EXPECT_NE(result.out.find(part), std::string::npos) << part << " in\n" << result.out;
}

struct ReportFailureCase {
  std::string name;
  std::vector<std::string> args;  // after "report"; {design} stands for the fixture's design
  int status;
  std::string errorStart;
};

class CliReportFailure : public CliTest, public ::testing::WithParamInterface<ReportFailureCase> {};

TEST_P(CliReportFailure, ExitsWithItsStatusAndMessage) {
  std::vector<std::string> args{"report"};
  for (const std::string& arg : GetParam().args) args.push_back(arg == "{design}" ? design.string() : arg);
  const CliResult result = RunCli(scratch, WithLibrary(args));
  EXPECT_EQ(result.status, GetParam().status) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind(GetParam().errorStart, 0), 0u) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliReportFailure,
    ::testing::Values(
        ReportFailureCase{"missing_design", {"nowhere.xkv"}, 1, "moraveen-cli: nowhere.xkv: "},
        ReportFailureCase{"unknown_format", {"{design}", "--format", "png"}, 2, "--format: png not in"},
        ReportFailureCase{"no_design_given", {"--json"}, 2, "DESIGN is required"},
        ReportFailureCase{"zero_speed", {"{design}", "--speed", "0"}, 2, "--speed: Value 0 not in range"},
        ReportFailureCase{"cross_of_zero_mm", {"{design}", "--cross-width", "0"}, 1, "moraveen-cli: "}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace moraveen::test
