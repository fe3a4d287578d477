// The sewing flags of convert and report: the report counts the trims the chosen format writes
// and says when it has none; convert writes the file the report describes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliFixture.h"

namespace moraveen::test {
namespace {

// The fixture's design in 2 mm crosses with its back stitch: the one jump, to the back stitch,
// is 7.2 mm long.
std::vector<std::string> Args(const char* command, const fs::path& design, std::vector<std::string> more) {
  std::vector<std::string> args{command, design.string(),       "--cross-width",  "2", "--cross-height",
                                "2",     "--stitch-like-cross", "--back-stitches"};
  args.insert(args.end(), more.begin(), more.end());
  return WithLibrary(args);
}

struct TrimCase {
  const char* name;
  const char* format;
  const char* limit;
  const char* trims;  // the report's line
};

class CliTrims : public CliTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(CliTrims, ReportCountsTheTrimsTheFormatWrites) {
  const TrimCase& c = GetParam();
  const CliResult result = RunCli(
      scratch, Args("report", design, {"--format", c.format, "--optimize-order", "--trim-jumps", c.limit}));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find(std::string("Trims:           ") + c.trims + "\n"), std::string::npos)
      << result.out;
}

INSTANTIATE_TEST_SUITE_P(Formats, CliTrims,
                         ::testing::Values(TrimCase{"pes_trims_the_long_jump", "pes", "1", "1"},
                                           TrimCase{"xxx_trims_the_long_jump", "xxx", "1", "1"},
                                           TrimCase{"pes_keeps_a_jump_under_the_limit", "pes", "10", "0"},
                                           TrimCase{"pcs_has_no_trim", "pcs", "1",
                                                    "0 (the format has no trim: long jumps stay jumps)"},
                                           TrimCase{"dst_has_no_trim", "dst", "1",
                                                    "0 (the format has no trim: long jumps stay jumps)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTest, ConvertWritesTheSewingOptionsAndWarnsWhereTheFormatHasNoTrim) {
  const fs::path plain = scratch / "plain.pes";
  const fs::path sewn = scratch / "sewn.pes";
  ASSERT_EQ(RunCli(scratch, Args("convert", design, {"-o", plain.string()})).status, 0);
  const CliResult result = RunCli(
      scratch, Args("convert", design,
                    {"-o", sewn.string(), "--optimize-order", "--lock-stitches", "--trim-jumps", "1"}));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Eight lock stitches for each of the three runs, a trim flag on the jump's first piece.
  EXPECT_GT(ReadBytes(sewn).size(), ReadBytes(plain).size());

  const fs::path pcs = scratch / "sewn.pcs";
  const CliResult noTrim =
      RunCli(scratch, Args("convert", design, {"-o", pcs.string(), "--trim-jumps", "1"}));
  ASSERT_EQ(noTrim.status, 0) << noTrim.err;
  EXPECT_EQ(noTrim.err,
            "moraveen-cli: " + pcs.string() + ": the format has no trim; long jumps stay jumps\n");
  // PCS stores the file's name: the plain file gets the same one in a folder of its own.
  const fs::path pcsPlain = scratch / "plain" / "sewn.pcs";
  fs::create_directories(pcsPlain.parent_path());
  ASSERT_EQ(RunCli(scratch, Args("convert", design, {"-o", pcsPlain.string()})).status, 0);
  EXPECT_EQ(ReadBytes(pcs), ReadBytes(pcsPlain));
}

}  // namespace
}  // namespace moraveen::test
