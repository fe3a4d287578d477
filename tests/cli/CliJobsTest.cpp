// A batch converted on several threads is the batch converted one design after the other: the same
// files, the same lines on standard output and standard error in input order, the same status; and
// an interrupt removes the temporary files of every job.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#endif

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliFixture.h"
#include "support/SavedFiles.h"

namespace moraveen::test {
namespace {

// A side x side design of six colours in blocks.
void WriteBlockDesign(const fs::path& file, std::int32_t side) {
  DesignFileBuilder builder;
  builder.PaletteName("Moraveen Basic v1").CharsName("Standard Art Symbole").Size(side, side);
  for (std::int16_t k = 0; k < 6; ++k) {
    builder.Color("Colour " + std::to_string(k), std::to_string(3000 + k), 0x2B1F61u * (k + 1) & 0xFFFFFFu,
                  k);
  }
  for (std::int32_t y = 0; y < side; ++y) {
    for (std::int32_t x = 0; x < side; ++x)
      builder.Cell(x, y, static_cast<std::int16_t>((x / 15 + y / 10) % 6));
  }
  builder.WriteTo(file);
}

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
    WriteBlockDesign(scratch / "big.xkv", 90);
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

#ifndef _WIN32
// Runs the program in a child process, its standard output thrown away and its errors kept in
// `errors`, and sends it `signal` as soon as a temporary file shows that a conversion is under way
// in `folder`. With `ignored`, the child starts with the signal ignored, as under nohup. The
// child's wait status.
int ConvertUntilSignalled(const TempFolder& scratch, const std::vector<std::string>& args,
                          const fs::path& folder, int signal, const fs::path& errors, bool ignored = false) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("HOME", scratch.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    if (ignored) ::signal(signal, SIG_IGN);
    const int nowhere = open("/dev/null", O_WRONLY);
    const int kept = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(nowhere, STDOUT_FILENO);
    dup2(kept, STDERR_FILENO);
    std::vector<char*> argv = {const_cast<char*>(MORAVEEN_CLI)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(MORAVEEN_CLI, argv.data());
    _exit(127);
  }
  return SignalWhileSaving(child, folder, signal);
}

class CliSignalledBatchTest : public CliJobsTest {
 protected:
  CliSignalledBatchTest() {
    for (int k = 0; k < 6; ++k) {
      const fs::path input = scratch / ("large" + std::to_string(k) + ".xkv");
      WriteBlockDesign(input, 300);
      args.push_back(input.string());
    }
    fs::create_directory(out);
    args.insert(args.end(), {"-f", "pes", "-d", out.string(), "-j", "4"});
  }
  std::vector<std::string> args = {"convert"};
  const fs::path errors = scratch / "errors.txt";
};

TEST_F(CliSignalledBatchTest, AnInterruptedBatchLeavesNoTemporaryFileAndSaysWhereItStopped) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    const int status = ConvertUntilSignalled(scratch, WithLibrary(args), out, signal, errors);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_FALSE(HasTemporaryFile(out));
    const std::string said = ReadWhole(errors);
    EXPECT_NE(said.find("moraveen-cli: interrupted after "), std::string::npos) << said;
    EXPECT_NE(said.find(" of 6 designs"), std::string::npos) << said;
    EXPECT_NE(said.find("; nothing was written for " + scratch.path().string() + "/large"), std::string::npos)
        << said;
  }
}

// Under nohup a hang-up is ignored: the batch must go on to the end as a single job would.
TEST_F(CliSignalledBatchTest, AnIgnoredHangUpStopsNothing) {
  const int status = ConvertUntilSignalled(scratch, WithLibrary(args), out, SIGHUP, errors, true);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWhole(errors);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(fs::exists(out / ("large" + std::to_string(k) + ".pes"))) << k;
  EXPECT_FALSE(HasTemporaryFile(out));
}
#endif

}  // namespace
}  // namespace moraveen::test
