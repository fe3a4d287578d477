#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CliFixture.h"

namespace moraveen::test {
namespace {

// The fixture's design with crosses of 2 x 2 mm and its back stitch.
std::vector<std::string> Args(std::vector<std::string> args) {
  args.insert(args.end(),
              {"--cross-width", "2", "--cross-height", "2", "--stitch-like-cross", "--back-stitches"});
  return WithLibrary(args);
}

class CliReaders : public CliTest {
 protected:
  fs::path Convert(const std::string& name) {
    const fs::path file = scratch / name;
    const CliResult result = RunCli(scratch, Args({"convert", design.string(), "-o", file.string()}));
    EXPECT_EQ(result.status, 0) << result.err;
    return file;
  }
};

nlohmann::json Counts(const CliResult& result) {
  const auto report = nlohmann::json::parse(result.out);
  nlohmann::json counts = {
      {"stitches", report["stitches"]}, {"jumps", report["jumps"]}, {"colorChanges", report["colorChanges"]}};
  for (const auto& stop : report["stops"]) counts["stops"].push_back(stop["stitches"]);
  return counts;
}

// The report of a written file counts what the report of its design counts for that format, and
// the extension's case does not matter.
TEST_F(CliReaders, ReportOfAWrittenFileMatchesTheDesignsReport) {
  for (const std::string format : {"pes", "pec", "pcs", "xxx", "dst"}) {
    const fs::path written = Convert("tiny." + format);
    std::string upper = format;
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    const fs::path file = scratch / ("TINY." + upper);
    fs::rename(written, file);
    const CliResult fromDesign =
        RunCli(scratch, Args({"report", design.string(), "--format", format, "--json"}));
    const CliResult fromFile = RunCli(scratch, {"report", file.string(), "--json"});
    ASSERT_EQ(fromDesign.status, 0) << fromDesign.err;
    ASSERT_EQ(fromFile.status, 0) << format << ": " << fromFile.err;
    EXPECT_EQ(Counts(fromFile), Counts(fromDesign)) << format;
    EXPECT_GE(Counts(fromFile)["stitches"], 14) << format;
  }
}

TEST_F(CliReaders, VerifyAcceptsTheFileOfTheSameConversionOnly) {
  for (const std::string format : {"pes", "pec", "pcs", "xxx", "dst"}) {
    const fs::path file = Convert("tiny." + format);
    const CliResult same = RunCli(scratch, Args({"verify", design.string(), file.string()}));
    EXPECT_EQ(same.status, 0) << format << ": " << same.out << same.err;
    EXPECT_NE(same.out.find("holds the stitches of"), std::string::npos) << same.out;
    // Larger crosses move every point after the first.
    const CliResult other =
        RunCli(scratch, WithLibrary({"verify", design.string(), file.string(), "--cross-width", "3",
                                     "--cross-height", "2", "--stitch-like-cross", "--back-stitches"}));
    EXPECT_EQ(other.status, 1) << format;
    EXPECT_NE(other.out.find("differs from"), std::string::npos) << other.out;
    EXPECT_NE(other.out.find("  point "), std::string::npos) << other.out;
  }
}

TEST_F(CliReaders, VerifyNamesAMalformedFile) {
  const fs::path file = Convert("tiny.pcs");
  fs::resize_file(file, 80);
  const CliResult result = RunCli(scratch, Args({"verify", design.string(), file.string()}));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "moraveen-cli: " + file.string() +
                            ": records: 10 bytes after the header are not whole 9-byte records, a name and "
                            "00 00 (offset 0x46)\n");
}

// A file goes on to another format with its points, commands and colours: XXX keeps the design's
// tenths and colours, so the PEC file made from it is the one the design gives.
TEST_F(CliReaders, ConvertsFromFormatToFormat) {
  const fs::path xxx = Convert("tiny.xxx");
  const fs::path pec = scratch / "again.pec";
  const CliResult converted = RunCli(scratch, {"convert", xxx.string(), "-o", pec.string()});
  ASSERT_EQ(converted.status, 0) << converted.err;
  EXPECT_NE(converted.out.find(" -> " + pec.string() + ": 14 stitches, 3 colours"), std::string::npos)
      << converted.out;
  const CliResult verified = RunCli(scratch, Args({"verify", design.string(), pec.string()}));
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
}

// The commands that draw are in the desktop build only.
#ifdef MORAVEEN_PREVIEW
TEST_F(CliReaders, SimulateAndSheetTakeAWrittenFile) {
  const fs::path pes = Convert("tiny.pes");
  const CliResult picture =
      RunCli(scratch, {"simulate", pes.string(), "-o", (scratch / "tiny.png").string()});
  ASSERT_EQ(picture.status, 0) << picture.err;
  EXPECT_EQ(ReadWhole(scratch / "tiny.png").substr(1, 3), "PNG");
  const CliResult sheet = RunCli(scratch, {"sheet", pes.string(), "-o", (scratch / "tiny.pdf").string()});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  EXPECT_EQ(ReadWhole(scratch / "tiny.pdf").substr(0, 4), "%PDF");
}
#endif

}  // namespace
}  // namespace moraveen::test
