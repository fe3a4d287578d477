// What the command line tells people about the files they give it: a file of another kind named as
// such, a design cut short opened with a warning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliFixture.h"

namespace moraveen::test {
namespace {

TEST_F(CliTest, APictureGivenAsADesignIsNamedAsOne) {
  std::string png = "\x89PNG\r\n\x1A\n";
  png += std::string("\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1F\xF3\xFF\x61", 25);
  png += std::string("\0\0\0\x01sRGB\0\xAE\xCE\x1C\xE9", 13);
  const fs::path picture = scratch.Write("rose.xkv", png);
  for (const std::string command : {"info", "report"}) {
    const CliResult result = RunCli(scratch, WithLibrary({command, picture.string()}));
    EXPECT_EQ(result.status, 1) << command;
    EXPECT_EQ(result.err, "moraveen-cli: " + picture.string() +
                              ": rose.xkv is not a Velloran design: it is a PNG "
                              "picture\n")
        << command;
  }
}

// A design that ends inside its grid opens as far as it goes; every command that opens it says where
// it ends and what became of the cells after it, and does its work.
TEST_F(CliTest, ADesignCutShortOpensWithAWarning) {
  const std::size_t end = Tiny().OffsetOf("pixels") + 16 + 4 * 2;
  const fs::path cut = scratch / "cut.xkv";
  Tiny().TruncateAt(end).WriteTo(cut);
  const std::string warning = "moraveen-cli: warning: cut.xkv ends at byte " + std::to_string(end) +
                              ", inside the grid: the 4 cells after it read as colour 0 (Rose Red 321)\n";
  std::vector<std::vector<std::string>> commands = {
      {"info", cut.string()},
      {"report", cut.string()},
      {"convert", cut.string(), "-o", (scratch / "cut.pes").string()},
  };
#ifdef MORAVEEN_PREVIEW
  commands.push_back({"preview", cut.string(), "-o", (scratch / "cut.png").string()});
  commands.push_back({"simulate", cut.string(), "-o", (scratch / "sewn.png").string()});
  commands.push_back({"sheet", cut.string(), "-o", (scratch / "cut.pdf").string()});
#endif
  for (const std::vector<std::string>& args : commands) {
    const CliResult result = RunCli(scratch, WithLibrary(args));
    EXPECT_EQ(result.status, 0) << args[0] << ": " << result.err;
    EXPECT_EQ(result.err.find(warning), 0u) << args[0] << ": " << result.err;
    EXPECT_FALSE(result.out.empty()) << args[0];
  }
}

// A warning comes before the refusal it may explain, in the order of the designs.
TEST_F(CliTest, AWarningIsToldBeforeTheRefusalOfItsDesign) {
  const std::size_t end = Tiny().OffsetOf("pixels") + 16 + 4;
  const fs::path cut = scratch / "cut.xkv";
  Tiny().TruncateAt(end).WriteTo(cut);
  const CliResult result = RunCli(scratch, WithLibrary({"convert", cut.string(), design.string(), "-f", "pes",
                                                        "--cross-width", "0", "-j", "2"}));
  EXPECT_EQ(result.status, 1);
  const std::size_t warning = result.err.find("moraveen-cli: warning: cut.xkv ends at byte");
  const std::size_t refusal = result.err.find("moraveen-cli: " + cut.string() + ": Cross width 0 mm");
  const std::size_t next = result.err.find("moraveen-cli: " + design.string() + ": Cross width 0 mm");
  ASSERT_NE(warning, std::string::npos) << result.err;
  EXPECT_LT(warning, refusal) << result.err;
  EXPECT_LT(refusal, next) << result.err;
  EXPECT_EQ(next, result.err.rfind("moraveen-cli: ")) << result.err;
}

}  // namespace
}  // namespace moraveen::test
