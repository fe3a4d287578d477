#include <gtest/gtest.h>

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
                                            "heightMm", "minutes", "stops"}));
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
  EXPECT_EQ(report["stops"][0]["thread"], "Dark Fuschia");
  EXPECT_EQ(report["stops"][0]["catalog"], "51");
  EXPECT_EQ(report["stops"][0]["stitches"], 8);
  EXPECT_EQ(report["stops"][1]["color"], "#13477D");
  EXPECT_EQ(report["stops"][1]["stitches"], 4);
  EXPECT_EQ(report["stops"][2]["color"], "#13477D");
  EXPECT_EQ(report["stops"][2]["stitches"], 2);
  // The back stitch runs 3 cells, 60 units: 6 mm of thread.
  EXPECT_NEAR(report["stops"][2]["lengthM"].get<double>(), 0.006, 1e-9);
}

TEST_F(CliTest, ReportTextForXxxNamesTheColoursWrittenAndTheSpeed) {
  const CliResult result =
      RunCli(scratch, ReportArgs(design, {"--format", "xxx", "--speed", "140", "--change-time", "12"}));
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* part : {"Stitches:        14\n", "Colour changes:  2\n", "Size:            6.0 x 4.0 mm\n",
                           "0.5 min at 140 stitches per minute and 12 s per colour change\n",
                           "#C8102E  #C8102E", "#13477D  #13477D"})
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
