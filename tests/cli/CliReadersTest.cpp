#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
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
    // A file holds threads, not the chart's colours.
    EXPECT_EQ(nlohmann::json::parse(fromDesign.out)["stops"][0]["chartName"], "Rose Red 321") << format;
    EXPECT_FALSE(nlohmann::json::parse(fromFile.out)["stops"][0].contains("chartName")) << format;
    EXPECT_GE(Counts(fromFile)["stitches"], 14) << format;
  }
}

TEST_F(CliReaders, VerifyAcceptsTheFileOfTheSameConversionOnly) {
  struct Mode {
    const char* name;
    std::vector<std::string> flags;
    std::string holds;       // what a file of the same conversion is said to hold
    std::string difference;  // a line of what differs after other settings
  };
  const std::vector<Mode> modes = {
      {"every byte", {}, "holds exactly the conversion of", "  stitch"},
      {"decoded stitches only", {"--stitches-only"}, "holds the stitches of", "  point "},
  };
  for (const Mode& mode : modes) {
    for (const std::string format : {"pes", "pec", "pcs", "xxx", "dst"}) {
      SCOPED_TRACE(std::string(mode.name) + ", " + format);
      const fs::path file = Convert("tiny." + format);
      std::vector<std::string> args = {"verify", design.string(), file.string()};
      args.insert(args.end(), mode.flags.begin(), mode.flags.end());
      const CliResult same = RunCli(scratch, Args(args));
      EXPECT_EQ(same.status, 0) << same.out << same.err;
      EXPECT_NE(same.out.find(mode.holds), std::string::npos) << same.out;
      // Larger crosses move every point after the first.
      args.insert(args.end(),
                  {"--cross-width", "3", "--cross-height", "2", "--stitch-like-cross", "--back-stitches"});
      const CliResult other = RunCli(scratch, WithLibrary(args));
      EXPECT_EQ(other.status, 1);
      EXPECT_NE(other.out.find("differs from"), std::string::npos) << other.out;
      EXPECT_NE(other.out.find(mode.difference), std::string::npos) << other.out;
    }
  }
}

// What a hostile trial changed in files that still decode to the same stitches.
TEST_F(CliReaders, VerifyFailsOnAnyByteThatDiffersAndNamesIt) {
  struct Change {
    const char* name;
    const char* format;
    std::function<void(std::string&)> change;
    std::string line;
  };
  const std::vector<Change> changes = {
      {"a blank thumbnail", "pec", [](std::string& b) { std::fill(b.end() - 228, b.end(), '\0'); },
       "  thumbnail 2: first differs at offset 0x"},
      {"a wrong record count", "dst", [](std::string& b) { b[29] = b[29] == '9' ? '8' : '9'; },
       "  header field ST (record count): first differs at offset 0x1D"},
      {"records after the end", "dst", [](std::string& b) { b += std::string("\x01\x02\x03", 3); },
       "  after the end record: 3 bytes at offset 0x"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    const fs::path file = Convert(std::string("tiny.") + c.format);
    std::string bytes = ReadWhole(file);
    c.change(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const CliResult bytewise = RunCli(scratch, Args({"verify", design.string(), file.string()}));
    EXPECT_EQ(bytewise.status, 1);
    EXPECT_NE(bytewise.out.find(c.line), std::string::npos) << bytewise.out;
    const CliResult stitches =
        RunCli(scratch, Args({"verify", design.string(), file.string(), "--stitches-only"}));
    EXPECT_EQ(stitches.status, 0) << stitches.out;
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

// Every command that takes a design or an embroidery file refuses bytes no reader takes in one way,
// the reader's finding after it; verify's written file stays a written file.
TEST_F(CliReaders, AnInputNoReaderTakesIsNoDesignOrEmbroideryFile) {
  const fs::path cut = Convert("cut.pcs");
  fs::resize_file(cut, 80);
  const std::string refusal =
      "moraveen-cli: " + cut.string() +
      " is not a design or embroidery file: records: 10 bytes after the header are not "
      "whole 9-byte records, a name and 00 00 (offset 0x46)\n";
  const std::vector<std::vector<std::string>> commands{
      {"report", cut.string()}, {"convert", cut.string(), "-o", (scratch / "out.dst").string()}};
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0]);
    const CliResult result = RunCli(scratch, Args(command));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, refusal);
  }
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
