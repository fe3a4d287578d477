// A batch converted on several threads is the batch converted one design after the other: the same
// files, the same lines on standard output and standard error in input order, the same status.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliFixture.h"

namespace moraveen::test {
namespace {

// What a run left behind: its printed text, its status and every file of the output folder.
struct BatchRun {
  CliResult result;
  std::map<std::string, std::vector<std::uint8_t>> files;
};

class CliJobsTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // First and slowest, so that the designs after it are encoded before it is.
    DesignFileBuilder big;
    big.PaletteName("Moraveen Basic v1").CharsName("Standard Art Symbole").Size(90, 90);
    for (std::int16_t k = 0; k < 6; ++k) {
      big.Color("Colour " + std::to_string(k), std::to_string(3000 + k), 0x2B1F61u * (k + 1) & 0xFFFFFFu, k);
    }
    for (std::int32_t y = 0; y < 90; ++y) {
      for (std::int32_t x = 0; x < 90; ++x) big.Cell(x, y, static_cast<std::int16_t>((x / 15 + y / 10) % 6));
    }
    big.WriteTo(scratch / "big.xkv");
    WriteDesignsOfOneOutput();
    WriteBrokenDesign("broken.xkv");
    EXPECT_EQ(RunCli(scratch, WithLibrary({"convert", design.string(), "-o", stitched.string()})).status, 0);
  }

  // The batch: a large design, a good one, a broken one, one whose output is the good one's, an
  // embroidery file, a missing design and the small design.
  std::vector<std::string> Inputs() const {
    return {(scratch / "big.xkv").string(),
            (scratch / "a" / "x.xkv").string(),
            (scratch / "broken.xkv").string(),
            (scratch / "b" / "x.xkv").string(),
            stitched.string(),
            (scratch / "missing.xkv").string(),
            design.string()};
  }

  BatchRun Convert(const std::vector<std::string>& options, const std::string& jobs) const {
    fs::remove_all(out);
    fs::create_directory(out);
    std::vector<std::string> args = {"convert"};
    for (const std::string& input : Inputs()) args.push_back(input);
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"-d", out.string(), "-j", jobs});
    BatchRun run{RunCli(scratch, WithLibrary(args)), {}};
    for (const auto& entry : fs::directory_iterator(out)) {
      run.files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return run;
  }

  const fs::path stitched = scratch / "stitched.pes";
  const fs::path out = scratch / "out";
};

TEST_F(CliJobsTest, EveryNumberOfJobsGivesTheFilesTextAndStatusOfOneAfterTheOther) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::vector<std::string> written;  // some of the files the batch writes
    std::string message;               // on standard error
  };
  const std::vector<Case> cases = {
      {"lines", {"-f", "pes"}, {"big.pes", "x.pes", "stitched.pes", "tiny.pes"}, "does not fit"},
      {"JSON", {"-f", "xxx", "--json"}, {"big.xxx", "x.xxx", "stitched.xxx", "tiny.xxx"}, "does not fit"},
      {"split",
       {"-f", "pes", "--split", "--hoop", "100x100"},
       {"big-1of9.pes", "big-9of9.pes", "x-1of1.pes", "tiny-1of1.pes"},
       "--rotate and --split take a design"},
  };
  for (const Case& c : cases) {
    const BatchRun one = Convert(c.options, "1");
    EXPECT_EQ(one.result.status, 1) << c.what << ": " << one.result.err;
    for (const std::string& name : c.written) EXPECT_TRUE(one.files.contains(name)) << c.what << ": " << name;
    for (const char* failed : {"broken.xkv: ", "missing.xkv: ", "written from "}) {
      EXPECT_NE(one.result.err.find(failed), std::string::npos) << c.what << ": " << one.result.err;
    }
    EXPECT_NE(one.result.err.find(c.message), std::string::npos) << c.what << ": " << one.result.err;
    for (const std::string jobs : {"2", "4"}) {
      const BatchRun many = Convert(c.options, jobs);
      EXPECT_EQ(many.result.status, one.result.status) << c.what << ", -j " << jobs;
      EXPECT_EQ(many.result.out, one.result.out) << c.what << ", -j " << jobs;
      EXPECT_EQ(many.result.err, one.result.err) << c.what << ", -j " << jobs;
      EXPECT_TRUE(many.files == one.files) << c.what << ", -j " << jobs << ": the written files differ";
    }
  }
}

TEST_F(CliJobsTest, OnlyAPositiveNumberOfJobsIsAccepted) {
  const std::string refused = "--jobs: the number of designs to convert at once is a whole number from 1 on";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"convert", design.string(), "-f", "pes", "-j", "0"}, refused},
      {{"convert", design.string(), "-f", "pes", "--jobs", "x"}, refused},
      {{"convert", design.string(), "-f", "pes", "-j", "-2"}, refused},
      {{"convert", design.string(), "-f", "pes", "-j", "1.5"}, refused},
      {{"report", design.string(), "-j", "2"}, "-j"},
  };
  for (const auto& [args, message] : cases) {
    const CliResult result = RunCli(scratch, WithLibrary(args));
    EXPECT_EQ(result.status, 2) << args.back() << ": " << result.err;
    EXPECT_NE(result.err.find(message), std::string::npos) << args.back() << ": " << result.err;
  }
  EXPECT_FALSE(fs::exists(scratch / "tiny.pes"));
}

}  // namespace
}  // namespace moraveen::test
