#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "FuzzTargets.h"

namespace moraveen::fuzz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kFuzzFolder = fs::path(MORAVEEN_SOURCE_DIR) / "fuzz";

Bytes ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The files of a folder in name order; none when it does not exist.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzTargetTest : public ::testing::TestWithParam<Target> {};

// Every input a fuzzer once crashed on, and every seed, runs clean: rejected with an Error or
// accepted with the target's invariants holding.
TEST_P(FuzzTargetTest, ReplaysRegressionsAndSeeds) {
  const Target& target = GetParam();
  for (const char* kind : {"regressions", "corpus"}) {
    for (const fs::path& file : FilesIn(kFuzzFolder / kind / target.name)) {
      SCOPED_TRACE(file.string());
      const Bytes bytes = ReadAll(file);
      EXPECT_NO_THROW(target.run(bytes));
    }
  }
}

// fuzz/corpus is exactly what the generator makes, so the seeds can always be rebuilt.
TEST_P(FuzzTargetTest, CorpusIsTheGeneratorsOutput) {
  const Target& target = GetParam();
  const std::vector<Seed> seeds = SeedsFor(target.name);
  ASSERT_FALSE(seeds.empty());
  std::vector<fs::path> expected;
  for (const Seed& seed : seeds) {
    const fs::path file = kFuzzFolder / "corpus" / target.name / seed.name;
    expected.push_back(file);
    EXPECT_EQ(ReadAll(file), seed.bytes) << file << " differs: run `make fuzz-corpus`";
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(kFuzzFolder / "corpus" / target.name), expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzTargetTest, ::testing::ValuesIn(Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moraveen::fuzz
