/*
 * End-to-end tests of the built command-line program. Each test starts it through RunCli with the
 * fixture's scratch folder and checks the exit status, the standard output and error text, and the
 * files left on disk. The statuses asserted are 0 for success, 2 for usage errors and 1 for
 * designs or settings that fail to read or convert. The tests share the CliTest fixture's
 * `scratch` folder and `design`. The test for builds without drawing is compiled only when
 * MORAVEEN_PREVIEW is not defined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CliFixture.h"
#include "support/DesignFileBuilder.h"
#include "support/EmbroideryDecoders.h"

namespace moraveen::test {
namespace {

namespace fs = std::filesystem;

// Top-level help must name the info, convert and preview commands, and help for a single command
// must also exit with 0.
TEST_F(CliTest, HelpAndVersionSucceed) {
  const CliResult help = RunCli(scratch, {"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"info", "convert", "preview"})
    EXPECT_NE(help.out.find(command), std::string::npos);
  EXPECT_EQ(RunCli(scratch, {"convert", "--help"}).status, 0);

  const CliResult version = RunCli(scratch, {"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind from position 0 can only match at the start, so this checks that the version line begins
  // with the program's name and a space.
  EXPECT_EQ(version.out.rfind("moraveen-cli ", 0), 0u) << version.out;
}

#ifndef MORAVEEN_PREVIEW
// In a build without drawing, each drawing command exits with the usage status 2 and leaves no
// picture behind.
TEST_F(CliTest, CommandsThatDrawSayTheyNeedTheDesktopBuild) {
  const fs::path picture = scratch / "picture.png";
  // The loop copies each literal into a std::string so it can be joined with + into the expected
  // message.
  for (const std::string command : {"preview", "simulate", "sheet"}) {
    const CliResult result = RunCli(scratch, WithLibrary({command, design.string(), "-o", picture.string()}));
    EXPECT_EQ(result.status, 2) << command;
    EXPECT_NE(result.err.find("moraveen-cli: " + command + " draws pictures and needs the desktop build"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(picture)) << command;
  }
}
#endif

TEST_F(CliTest, InfoDescribesTheOpenedDesignInListOrder) {
  const CliResult result = RunCli(scratch, WithLibrary({"info", design.string()}));
  ASSERT_EQ(result.status, 0) << result.err;
  // ordered_json keeps the keys in the order they appear in the text, so the key list below checks
  // the order the program prints them in, not alphabetical order.
  const auto info = nlohmann::ordered_json::parse(result.out);

  std::vector<std::string> keys;
  for (const auto& item : info.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"width", "height", "palette", "colorsUsed", "title", "colors"}));
  EXPECT_EQ(info["width"], 3);
  EXPECT_EQ(info["height"], 2);
  EXPECT_EQ(info["palette"], "Moraveen Basic v1");
  EXPECT_EQ(info["colorsUsed"], 2);
  EXPECT_EQ(info["title"], "Tiny");
  const auto expected = nlohmann::ordered_json::parse(R"([
    {"color": "#C8102E", "name": "Rose Red", "id": "321", "count": 2, "backStitches": 0, "symbol": "\u25CF"},
    {"color": "#13477D", "name": "Royal Blue", "id": "797", "count": 2, "backStitches": 1, "symbol": "\u2665"}
  ])");
  EXPECT_EQ(info["colors"], expected);
}

// One row per output format: the extension, the bytes every file of that format starts with, and
// the hoop the program reports for it.
struct FormatCase {
  std::string extension;
  std::string magic;
  std::string hoop;  // the format's own
};

class CliConvertTest : public CliTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(CliConvertTest, WritesTheFileAndReportsIt) {
  const fs::path output = scratch / ("tiny" + GetParam().extension);
  const CliResult result = RunCli(scratch, WithLibrary({"convert", design.string(), "-o", output.string()}));
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string bytes = ReadWhole(output);
  // Only the leading bytes are compared. For .xxx these are 23 zero bytes, which is why that magic
  // is built with a length and not from a literal.
  EXPECT_EQ(bytes.substr(0, GetParam().magic.size()), GetParam().magic);
  // Default settings: 3 cells of 20 stitches, 2 colours, 30 mm cells side by side (passes reach 36).
  EXPECT_EQ(result.out, design.string() + " -> " + output.string() +
                            ": 60 stitches, 2 colours, 9.6 x 3.0 mm, fits the " + GetParam().hoop +
                            " hoop\n");
}

// The name generator drops the dot, so the cases are named pes, pec, pcs and xxx.
INSTANTIATE_TEST_SUITE_P(Formats, CliConvertTest,
                         ::testing::Values(FormatCase{".pes", "#PES0001", "130 x 180 mm"},
                                           FormatCase{".pec", "#PEC0001", "100 x 100 mm"},
                                           FormatCase{".pcs", "\x32\x03", "120 x 115 mm"},
                                           FormatCase{".xxx", std::string(23, '\0'), "250 x 450 mm"}),
                         [](const auto& info) { return info.param.extension.substr(1); });

// With 2 mm cells, each cell appears as steps of 20 in the decoded coordinates. For cell (0,0),
// that is the diagonal (0,0) to (20,20) and then (0,20) to (20,0).
TEST_F(CliTest, ConvertedPecDecodesToTheCrossesOfTheDesign) {
  const fs::path output = scratch / "tiny.pec";
  ASSERT_EQ(RunCli(scratch, WithLibrary({"convert", design.string(), "-o", output.string(),
                                         "--stitch-like-cross", "--cross-width", "2", "--cross-height", "2"}))
                .status,
            0);
  const auto pec = test::DecodePecFile(ReadBytes(output));
  std::vector<std::array<std::int64_t, 2>> stitched;
  for (const auto& d : pec.stitches) {
    // Only Stitch commands are kept, so jumps and colour changes drop out and the list holds
    // needle positions alone.
    if (d.cmd == test::Cmd::Stitch) stitched.push_back({d.x, d.y});
  }
  // Cross mode, 2 mm cells: red (0,0) and (1,0), then blue (2,0) after a colour change.
  EXPECT_EQ(stitched, (std::vector<std::array<std::int64_t, 2>>{{0, 0},
                                                                {20, 20},
                                                                {0, 20},
                                                                {20, 0},
                                                                {20, 0},
                                                                {40, 20},
                                                                {20, 20},
                                                                {40, 0},
                                                                {40, 0},
                                                                {60, 20},
                                                                {40, 20},
                                                                {60, 0}}));
}

// The stored file turns on cross mode, 2 mm cells and back stitches. The second run adds
// --rectangle and --no-back-stitches, which win over the file and change the counts from 14
// stitches in 3 colours to 36 stitches in 2.
TEST_F(CliTest, SettingsComeFromTheStoredFileThenTheOptions) {
  const fs::path settings = scratch.Write(
      "settings.cfg",
      R"({"threadThik":0.3,"widthofCrosses":2,"heightofCrosses":2,"writeBackStitches":true,"stitchLikeCross":true})");
  const fs::path output = scratch / "tiny.pcs";
  const CliResult stored = RunCli(scratch, WithLibrary({"convert", design.string(), "-o", output.string(),
                                                        "--settings", settings.string()}));
  ASSERT_EQ(stored.status, 0) << stored.err;
  EXPECT_NE(stored.out.find(": 14 stitches, 3 colours, 6.0 x 4.0 mm"), std::string::npos) << stored.out;

  const CliResult overridden =
      RunCli(scratch, WithLibrary({"convert", design.string(), "-o", output.string(), "--settings",
                                   settings.string(), "--rectangle", "--no-back-stitches"}));
  ASSERT_EQ(overridden.status, 0) << overridden.err;
  EXPECT_NE(overridden.out.find(": 36 stitches, 2 colours"), std::string::npos) << overridden.out;
  // RunCli points the configuration folder (APPDATA, or XDG_CONFIG_HOME) at scratch/config, so
  // anything the program stored would appear here.
  EXPECT_FALSE(fs::exists(scratch / "config" / "Moraveen")) << "the command line never writes settings";
}

// The missing design sits between two good ones, so the second can only be written if the program
// carries on after the failure.
TEST_F(CliTest, BatchConvertsEveryDesignIntoTheFolderAndGoesOnAfterAFailure) {
  const fs::path second = scratch / "second.xkvp";
  fs::copy_file(design, second);
  const fs::path out = scratch / "out";
  fs::create_directory(out);
  const fs::path missing = scratch / "missing.xkv";

  const CliResult result = RunCli(scratch, WithLibrary({"convert", design.string(), missing.string(),
                                                        second.string(), "-f", "xxx", "-d", out.string()}));
  // A single failure makes the whole batch exit with 1, even though two files were written.
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(fs::exists(out / "tiny.xxx"));
  EXPECT_TRUE(fs::exists(out / "second.xxx"));
  // The error line must start with the missing file's path, so a script can tell which design
  // failed.
  EXPECT_EQ(result.err.rfind("moraveen-cli: " + missing.string() + ": ", 0), 0u) << result.err;
}

// The extension is matched regardless of case: "TINY.PES" is still written as PES, which the first
// four bytes confirm.
TEST_F(CliTest, AnOutputNameInCapitalsIsWrittenInItsFormat) {
  const fs::path output = scratch / "TINY.PES";
  const CliResult result = RunCli(scratch, WithLibrary({"convert", design.string(), "-o", output.string()}));
  ASSERT_EQ(result.status, 0) << result.err;
  std::ifstream file(output, std::ios::binary);
  std::string magic(4, '\0');
  file.read(magic.data(), 4);
  EXPECT_EQ(magic, "#PES");
}

// A format named in capitals is the format of that name, and the file it writes is named in lower case.
TEST_F(CliTest, FormatOptionsTakeAnyCase) {
  // "-f DST" must produce "tiny.dst", with the extension in lower case.
  const fs::path out = scratch / "out";
  fs::create_directories(out);
  const CliResult convert =
      RunCli(scratch, WithLibrary({"convert", design.string(), "-f", "DST", "-d", out.string()}));
  ASSERT_EQ(convert.status, 0) << convert.err;
  EXPECT_TRUE(fs::exists(out / "tiny.dst"));

  // Report output for "Pcs" and "pcs" must match exactly, so the case of the format name changes
  // nothing in the JSON.
  const CliResult upper =
      RunCli(scratch, WithLibrary({"report", design.string(), "--format", "Pcs", "--json"}));
  const CliResult lower =
      RunCli(scratch, WithLibrary({"report", design.string(), "--format", "pcs", "--json"}));
  ASSERT_EQ(upper.status, 0) << upper.err;
  EXPECT_EQ(upper.out, lower.out);
}

TEST_F(CliTest, FailuresExitWithTheirStatusAndAMessage) {
  const fs::path broken = WriteBrokenDesign("broken.xkv");

  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Problems the option parser catches exit with 2, for example an unknown option or --thread 0.
  // Values rejected while converting exit with 1, for example a cross width of 0. Two zero values
  // can therefore end with different statuses.
  const std::vector<Case> cases = {
      {"unsupported extension",
       {"convert", design.string(), "-o", (scratch / "tiny.exp").string()},
       1,
       "nothing was written (supported: .pes, .pec, .pcs, .xxx, .dst)"},
      {"unreadable design", {"convert", broken.string(), "-f", "pes"}, 1, "string length 40000 exceeds 9999"},
      {"missing design", {"info", (scratch / "nope.xkv").string()}, 1, "moraveen-cli: "},
      {"unknown option", {"convert", design.string(), "--sideways"}, 2, "sideways"},
      {"no output given", {"convert", design.string()}, 2, "-o OUTPUT or -f FORMAT"},
      {"options start with a dash, on Windows too",
       {"convert", design.string(), "/f", "pes"},
       2,
       "-o OUTPUT or -f FORMAT"},
      {"-o with two designs",
       {"convert", design.string(), design.string(), "-o", "x.pes"},
       2,
       "exactly one design"},
      {"thread too thin", {"convert", design.string(), "-f", "pes", "--thread", "0"}, 2, "--thread"},
      {"crosses of no width",
       {"convert", design.string(), "-f", "pes", "--cross-width", "0"},
       1,
       "Cross width 0 mm is too small: it must be more than 0 mm"},
      {"crosses of no height",
       {"convert", design.string(), "-f", "pes", "--stitch-like-cross", "--cross-height", "0"},
       1,
       "Cross height 0 mm is too small: it must be more than 0 mm"},
  };
  // Each expected message need only appear somewhere in standard error, not make up all of it.
  for (const Case& c : cases) {
    const CliResult result = RunCli(scratch, WithLibrary(c.args));
    EXPECT_EQ(result.status, c.status) << c.what << ": " << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.what << ": " << result.err;
  }
  // Failed runs leave nothing behind: no .exp file and no PES beside the unreadable design.
  EXPECT_FALSE(fs::exists(scratch / "tiny.exp"));
  EXPECT_FALSE(fs::exists(scratch / "broken.pes"));
}

}  // namespace
}  // namespace moraveen::test
