// simulate and sheet end to end: the files they write, their refusals and exit statuses.

#include <QImage>

#include "CliFixture.h"
#include "support/ScopedEnv.h"

namespace moraveen::test {
namespace {

using CliSimulateTest = CliTest;

TEST_F(CliSimulateTest, SimulateWritesTheStitchOutAtTheScale) {
  struct Case {
    std::string name;
    std::vector<std::string> extra;
    QSize size;
  };
  // Three 3 mm cells side by side, filled with passes 0.3 mm apart that reach 9.6 x 3 mm; crosses
  // of 2 mm cover 6 x 2 mm; 16 px of fabric on each side.
  const std::vector<Case> cases = {
      {"default 4 px/mm", {}, {71, 44}},
      {"scale 10 with jumps", {"--scale", "10", "--jumps"}, {128, 62}},
      {"crosses of 2 mm", {"--cross-width", "2", "--cross-height", "2", "--stitch-like-cross"}, {56, 40}},
  };
  for (const Case& c : cases) {
    const fs::path picture = scratch / "sew.png";
    std::vector<std::string> args = {"simulate", design.string(), "-o", picture.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CliResult result = RunCli(scratch, WithLibrary(args));
    EXPECT_EQ(result.status, 0) << c.name << ": " << result.err;
    const QImage written(QString::fromStdString(picture.string()));
    EXPECT_EQ(written.size(), c.size) << c.name;
    // The margin is the design's fabric: none given, white.
    EXPECT_EQ(written.pixel(0, 0), 0xFFFFFFFFu) << c.name;
  }
}

// Without a runtime folder (as under cron or sudo) Qt would have something to say; a script wants
// only the program's own line.
TEST_F(CliSimulateTest, SheetWritesAPdfAndNothingElse) {
  const ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
  const fs::path sheet = scratch / "threads.pdf";
  const CliResult result = RunCli(scratch, WithLibrary({"sheet", design.string(), "-o", sheet.string()}));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, design.string() + " -> " + sheet.string() + "\n");
  EXPECT_EQ(ReadWhole(sheet).substr(0, 5), "%PDF-");
}

TEST_F(CliSimulateTest, RefusalsAndTheirExitStatus) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    int status;
  };
  const std::string out = (scratch / "out.png").string();
  const std::vector<Case> cases = {
      {"simulate without -o is a usage error", {"simulate", design.string()}, 2},
      {"a scale beyond 64 is a usage error", {"simulate", design.string(), "-o", out, "--scale", "65"}, 2},
      {"a missing design fails", {"simulate", (scratch / "none.xkv").string(), "-o", out}, 1},
      {"settings that do not convert fail", {"sheet", design.string(), "-o", out, "--cross-width", "0"}, 1},
      {"the design itself is never replaced", {"simulate", design.string(), "-o", design.string()}, 1},
  };
  for (const Case& c : cases) {
    const CliResult result = RunCli(scratch, WithLibrary(c.args));
    EXPECT_EQ(result.status, c.status) << c.name << ": " << result.err;
    EXPECT_FALSE(fs::exists(out)) << c.name;
  }
}

}  // namespace
}  // namespace moraveen::test
