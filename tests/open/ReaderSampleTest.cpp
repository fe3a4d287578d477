// The shipped samples, converted with the default settings for each format the program reads,
// written and read back to the points, commands and threads of their pattern.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SamplePattern.h"
#include "formats/ReadBackSupport.h"

namespace moraveen {
namespace {

struct SampleCase {
  std::string sample;
  test::ReadBackFormat format;
};

class ReaderSamples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ReaderSamples, ReadBackToThePattern) {
  const auto& [name, format] = GetParam();
  const auto sample = test::SamplePattern(name, format.extension);
  EmbPattern& pattern = *sample;
  const auto read = format.Read(format.Write(pattern));
  const auto written = test::InFileUnits(pattern, format.unitsPerTenth, true);
  ASSERT_GT(written.size(), 100u);
  EXPECT_EQ(test::InFileUnits(*read, format.unitsPerTenth, false), written);
  EXPECT_TRUE(test::SameThreads(pattern, *read, format.pecThreads));
}

std::vector<SampleCase> Cases() {
  std::vector<SampleCase> cases;
  for (const std::string sample : {"rose", "heart"}) {
    for (const test::ReadBackFormat& format : test::ReadBackFormats()) cases.push_back({sample, format});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Samples, ReaderSamples, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.sample + "_" + info.param.format.name; });

}  // namespace
}  // namespace moraveen
