// The one step the output stage takes before a writer runs, and what a writer leaves of its pattern.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/EmbWriter.h"
#include "formats/FormatTable.h"
#include "formats/WriterTestSupport.h"

namespace moraveen {
namespace {

using test::Bytes;

constexpr TAlphaColor Red = 0xFFFF0000;

std::shared_ptr<Writer> WriterFor(std::string_view extension) {
  for (const EmbFormat& format : EmbFormats()) {
    if (format.extension == extension) return format.create();
  }
  ADD_FAILURE() << "no format " << extension;
  return nullptr;
}

struct NormalizeCase {
  std::string name;
  std::string extension;
  std::size_t threadsAfter;
};

class Normalization : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(Normalization, GivesAThreadToEveryColourBlockWhereTheFormatListsThem) {
  auto pattern = test::MakePattern(
      {{0, 0}, {10, 0, COLOR_CHANGE}, {10, 10}, {20, 10, COLOR_CHANGE}, {20, 20}, {20, 20, END}}, {Red});
  const auto given = pattern->ThreadList[0];
  const auto writer = WriterFor(GetParam().extension);
  ASSERT_NE(writer, nullptr);
  NormalizeForWriter(*pattern, *writer);
  ASSERT_EQ(pattern->ThreadList.size(), GetParam().threadsAfter);
  EXPECT_EQ(pattern->ThreadList[0], given);
  const auto once = pattern->ThreadList;
  NormalizeForWriter(*pattern, *writer);
  EXPECT_EQ(pattern->ThreadList, once) << "a second normalisation adds nothing";
}

INSTANTIATE_TEST_SUITE_P(Table, Normalization,
                         ::testing::Values(NormalizeCase{"pes_lists_a_thread_per_block", ".pes", 3},
                                           NormalizeCase{"pec_lists_a_thread_per_block", ".pec", 3},
                                           NormalizeCase{"pcs_gives_each_block_a_slot", ".pcs", 3},
                                           NormalizeCase{"xxx_keeps_the_threads_as_given", ".xxx", 1}),
                         [](const auto& info) { return info.param.name; });

// Code 226 moves the block enumeration to a thread the list lacks, though it starts no colour block:
// the PEC thumbnails of the second block take a filler that the normalisation did not add.
std::unique_ptr<EmbPattern> BlockPastTheThreadList() {
  return test::MakePattern({{0, 0}, {10, 10}, {10, 10, 226}, {20, 20}, {30, 30}, {30, 30, END}}, {Red});
}

class EveryFormat : public ::testing::TestWithParam<EmbFormat> {};

TEST_P(EveryFormat, WritingLeavesThePatternAsItWas) {
  auto pattern = BlockPastTheThreadList();
  auto twin = BlockPastTheThreadList();
  const auto writer = GetParam().create();
  NormalizeForWriter(*pattern, *writer);
  NormalizeForWriter(*twin, *writer);
  const auto threads = pattern->ThreadList;
  Bytes first;
  writer->Write(*pattern, first);
  EXPECT_EQ(pattern->ThreadList, threads);
  // Fillers taken while writing come from a copy of the pattern's sequence, not from the pattern.
  EXPECT_EQ(pattern->GetThreadorFiller(5)->color, twin->GetThreadorFiller(5)->color);
  Bytes second;
  GetParam().create()->Write(*pattern, second);
  EXPECT_EQ(second, first) << "a second writer makes the same file";
}

INSTANTIATE_TEST_SUITE_P(Table, EveryFormat, ::testing::ValuesIn(EmbFormats().begin(), EmbFormats().end()),
                         [](const auto& info) { return std::string(info.param.extension.substr(1)); });

}  // namespace
}  // namespace moraveen
