// The shipped samples, opened with the sample library and converted with the default settings,
// written as DST and read back to the stitches of their pattern.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SamplePattern.h"
#include "formats/dst/DstReader.h"
#include "formats/dst/DstTestSupport.h"
#include "formats/dst/DstWriter.h"

namespace moraveen {
namespace {

class DstSamples : public ::testing::TestWithParam<std::string> {};

TEST_P(DstSamples, ReadBackToThePatternsStitches) {
  const std::string name = GetParam();
  const auto sample = test::SamplePattern(name, ".dst");
  const EmbPattern& pattern = *sample;

  DstWriter writer;
  std::vector<std::uint8_t> bytes;
  static_cast<Writer&>(writer).Write(pattern, bytes);
  const auto read = ReadDstData(bytes, name + ".dst");
  EXPECT_EQ(read->name, name);
  const auto stitches = test::StitchesFromFirst(pattern);
  ASSERT_GT(stitches.size(), 100u);
  EXPECT_EQ(test::StitchesFromFirst(*read), stitches);
}

INSTANTIATE_TEST_SUITE_P(Samples, DstSamples, ::testing::Values("rose", "heart"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace moraveen
