/*
 * Checks, through the base Writer interface, that a PEC writer refuses a non-empty stream without
 * touching it, and refuses any further write after one good write.
 */
#include <gtest/gtest.h>

#include "common/Error.h"
#include "formats/EmbWriter.h"
#include "formats/WriterTestSupport.h"
#include "formats/pec/PecWriter.h"

namespace moraveen {
namespace {

TEST(EmbWriter, WritesOneFileIntoAnEmptyStreamOnly) {
  auto pattern = test::MakePattern({{0, 0, END}});
  PecWriter writer;
  Writer& asWriter = writer;
  std::vector<std::uint8_t> used{1};
  EXPECT_THROW(asWriter.Write(*pattern, used), Error);
  EXPECT_EQ(used, std::vector<std::uint8_t>{1});

  std::vector<std::uint8_t> first;
  asWriter.Write(*pattern, first);
  EXPECT_EQ(first.size(), 8u + 512 + 21 + 2 * 228);
  std::vector<std::uint8_t> second;
  // A second, empty stream is refused and stays empty.
  EXPECT_THROW(asWriter.Write(*pattern, second), Error);
  EXPECT_TRUE(second.empty());
}

}  // namespace
}  // namespace moraveen
