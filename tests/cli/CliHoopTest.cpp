// convert with a hoop: the fit on the summary line and in the warning, turning, splitting and the
// JSON summary.

#include <nlohmann/json.hpp>

#include "cli/CliFixture.h"

namespace moraveen::test {
namespace {

// The tiny design's three cells (all in the top row) as crosses of 30 x 10 mm: 90 x 10 mm stitched.
std::vector<std::string> Convert(const fs::path& design, const fs::path& output,
                                 std::vector<std::string> more) {
  // Every call sews cells as crosses, so 30 x 10 mm crosses over three cells in a row give the 90
  // x 10 mm design. The extra options come last, and WithLibrary adds the library folders after
  // them.
  std::vector<std::string> args{"convert", design.string(), "-o", output.string(), "--stitch-like-cross"};
  args.insert(args.end(), {"--cross-width", "30", "--cross-height", "10"});
  args.insert(args.end(), more.begin(), more.end());
  return WithLibrary(args);
}

TEST_F(CliTest, ADesignThatDoesNotFitIsWrittenWithAWarning) {
  const fs::path output = scratch / "tiny.pes";
  const CliResult result = RunCli(scratch, Convert(design, output, {"--hoop", "50x50"}));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::exists(output));
  // Twelve stitches are three crosses of four each, the count the split test also uses. The
  // summary line carries the hoop verdict, while the warning goes to standard error and the file
  // is still written.
  EXPECT_EQ(result.out, design.string() + " -> " + output.string() +
                            ": 12 stitches, 2 colours, 90.0 x 10.0 mm, does not fit the 50 x 50 mm hoop\n");
  EXPECT_EQ(result.err, "moraveen-cli: warning: " + output.string() +
                            ": the design is 90.0 x 10.0 mm and does not fit the 50 x 50 mm hoop\n");
}

TEST_F(CliTest, RotateTurnsTheDesignOnlyWhenThatMakesItFit) {
  const fs::path output = scratch / "tiny.xxx";
  // Without --rotate the width stays 90 mm, the hoop object reports rotated false, and nothing is
  // written to standard error.
  const CliResult plain = RunCli(scratch, Convert(design, output, {"--hoop", "40x100", "--json"}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err, "");
  const auto kept = nlohmann::json::parse(plain.out)[0];
  EXPECT_EQ(kept["widthMm"], 90.0);
  EXPECT_EQ(kept["hoop"],
            nlohmann::json::parse(R"({"width":40.0,"height":100.0,"fits":true,"rotated":false})"));

  // With --rotate the turned design must lie within 40 mm across and 100 mm down.
  const CliResult turned =
      RunCli(scratch, Convert(design, output, {"--hoop", "40x100", "--rotate", "--json"}));
  ASSERT_EQ(turned.status, 0) << turned.err;
  const auto rotated = nlohmann::json::parse(turned.out)[0];
  EXPECT_EQ(rotated["hoop"]["rotated"], true);
  EXPECT_LE(rotated["widthMm"].get<double>(), 40);
  EXPECT_LE(rotated["heightMm"].get<double>(), 100);
}

TEST_F(CliTest, SplitWritesOnlyThePartsAndDescribesThemInJson) {
  const fs::path output = scratch / "tiny.pes";
  const CliResult result = RunCli(scratch, Convert(design, output, {"--hoop", "50x50", "--split", "--json"}));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // With --split the named output itself is not written, only the numbered parts.
  EXPECT_FALSE(fs::exists(output));
  const auto summary = nlohmann::json::parse(result.out);
  // One cell across per part: two would be 60 mm; the marks need 9 mm beside the 20 mm down.
  ASSERT_EQ(summary.size(), 3u);
  // Four numbers per part, the first being 0, 0, 1, 2. The first and third numbers rise by one
  // from part to part, so each part takes one column over the design's two rows.
  const std::vector<std::vector<int>> cells{{0, 0, 1, 2}, {1, 0, 2, 2}, {2, 0, 3, 2}};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& part = summary[i];
    // Parts are named after the output's stem with NofM added, here tiny-1of3.pes to
    // tiny-3of3.pes.
    const fs::path file = scratch / ("tiny-" + std::to_string(i + 1) + "of3.pes");
    EXPECT_EQ(part["input"], design.string());
    EXPECT_EQ(part["output"], file.string());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(part["part"]["index"], i + 1);
    EXPECT_EQ(part["part"]["count"], 3);
    EXPECT_EQ(part["part"]["cells"].get<std::vector<int>>(), cells[i]);
    EXPECT_EQ(part["hoop"]["fits"], true);
    EXPECT_LE(part["widthMm"].get<double>(), 50);
    EXPECT_LE(part["heightMm"].get<double>(), 50);
  }
  // A cross and two marks on the outer parts, a cross and four marks on the middle one.
  EXPECT_EQ(summary[0]["stitches"], 4 + 2 * 5);
  EXPECT_EQ(summary[1]["stitches"], 4 + 4 * 5);
  EXPECT_EQ(summary[2]["stitches"], 4 + 2 * 5);
}

// A pile of hoopings nobody asked for is refused before anything is built or written.
TEST_F(CliTest, ASplitIntoMoreThan999PartsIsRefusedWithTheCountAndAHint) {
  // A 40 x 40 grid of one colour with a 13 x 13 mm hoop: the message counts 1600 parts as 40 x 40,
  // over the 999 limit.
  const fs::path large = scratch / "large.xkv";
  DesignFileBuilder builder;
  builder.PaletteName("Moraveen Basic v1").CharsName("Standard Art Symbole").Size(40, 40);
  builder.Color("Red", "R1", 0xC00000, 0);
  for (std::int32_t y = 0; y < 40; ++y) {
    for (std::int32_t x = 0; x < 40; ++x) builder.Cell(x, y, 0);
  }
  builder.WriteTo(large);
  const CliResult result = RunCli(scratch, WithLibrary({"convert", large.string(), "-f", "dst", "--hoop",
                                                        "13x13", "--split", "--stitch-like-cross"}));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "moraveen-cli: " + large.string() +
                ": Splitting the design for the 13 x 13 mm hoop takes 1600 parts (40 x 40), more than "
                "999: choose a larger hoop or smaller crosses\n");
  // No .dst file may appear in scratch, because the refusal comes before any part is written.
  for (const auto& entry : fs::directory_iterator(scratch.path()))
    EXPECT_NE(entry.path().extension(), ".dst");
}

// A hoop with no height, a hoop with a zero side, and --no-marks on a run without --split each end
// with status 2 and leave no output.
TEST_F(CliTest, HoopOptionsThatMakeNoSenseAreUsageErrors) {
  const fs::path output = scratch / "tiny.pes";
  for (const std::vector<std::string>& more :
       {std::vector<std::string>{"--hoop", "50"}, std::vector<std::string>{"--hoop", "0x50"},
        std::vector<std::string>{"--no-marks"}}) {
    const CliResult result = RunCli(scratch, Convert(design, output, more));
    EXPECT_EQ(result.status, 2) << more[0];
    EXPECT_FALSE(fs::exists(output));
  }
}

}  // namespace
}  // namespace moraveen::test
