#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "common/Error.h"
#include "formats/EmbWriter.h"
#include "formats/WriterTestSupport.h"
#include "formats/pcs/PcsWriter.h"
#include "formats/pec/PecWriter.h"
#include "formats/pes/PesWriter.h"
#include "formats/xxx/XxxWriter.h"

namespace moraveen {
namespace {

const double Unlimited = std::numeric_limits<double>::infinity();

struct DefaultCase {
  std::string name;
  std::function<std::shared_ptr<EmbWriter>()> create;
  std::string key;
  SettingValue expected;
};

class WriterDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(WriterDefaults, GetReturnsTheClassDefault) {
  const auto writer = GetParam().create();
  EXPECT_EQ(writer->get(GetParam().key), GetParam().expected);
}

auto Pcs = [] { return std::make_shared<PcsWriter>(); };
auto Pec = [] { return std::make_shared<PecWriter>(); };
auto Pes = [] { return std::make_shared<PesWriter>(); };
auto Xxx = [] { return std::make_shared<XxxWriter>(); };

INSTANTIATE_TEST_SUITE_P(
    Table, WriterDefaults,
    ::testing::Values(
        DefaultCase{"base_encode", Pcs, "encode", true},
        DefaultCase{"base_max_jump_unlimited", Pcs, "max_jump", Unlimited},
        DefaultCase{"base_max_stitch_unlimited", Pcs, "max_stitch", Unlimited},
        DefaultCase{"base_full_jump_false", Pcs, "full_jump", false},
        DefaultCase{"base_writes_speeds_false", Pcs, "writes_speeds", false},
        DefaultCase{"base_sequin_contingency", Pcs, "sequin_contingency", std::int32_t{246}},
        DefaultCase{"base_thread_change_command", Pcs, "thread_change_command", std::int32_t{5}},
        DefaultCase{"base_round_absent_reads_1", Pcs, "round", std::int32_t{1}},
        DefaultCase{"pec_max_jump", Pec, "max_jump", std::int32_t{2047}},
        DefaultCase{"pec_max_stitch", Pec, "max_stitch", std::int32_t{2047}},
        DefaultCase{"pec_full_jump", Pec, "full_jump", true}, DefaultCase{"pec_round", Pec, "round", true},
        DefaultCase{"pec_keeps_base_keys", Pec, "sequin_contingency", std::int32_t{246}},
        DefaultCase{"pec_pes_version_absent_reads_1", Pec, "pes version", std::int32_t{1}},
        DefaultCase{"pes_has_pec_defaults", Pes, "max_jump", std::int32_t{2047}},
        DefaultCase{"pes_round", Pes, "round", true},
        DefaultCase{"xxx_max_jump", Xxx, "max_jump", std::int32_t{124}},
        DefaultCase{"xxx_max_stitch", Xxx, "max_stitch", std::int32_t{124}},
        DefaultCase{"xxx_full_jump", Xxx, "full_jump", true}, DefaultCase{"xxx_round", Xxx, "round", true},
        DefaultCase{"xxx_writes_speeds", Xxx, "writes_speeds", false}),
    [](const auto& info) { return info.param.name; });

TEST(EmbWriterSettings, SetOAddsANewKeyOnce) {
  PecWriter writer;
  EXPECT_EQ(writer.getInt("pes version", 1), 1);
  writer.SetO("pes version", std::int32_t{6});
  EXPECT_EQ(writer.getInt("pes version", 1), 6);
  EXPECT_THROW(writer.SetO("pes version", std::int32_t{1}), Error);
  EXPECT_EQ(writer.getInt("pes version", 1), 6);
}

TEST(EmbWriterSettings, SetOOfADefaultKeyIsRefusedAndKeepsTheDefault) {
  PecWriter writer;
  EXPECT_THROW(writer.SetO("max_jump", std::int32_t{10}), Error);
  EXPECT_EQ(writer.get("max_jump"), SettingValue(std::int32_t{2047}));
}

TEST(EmbWriterSettings, GetWithDefaultForAbsentKey) {
  XxxWriter writer;
  EXPECT_EQ(writer.get("truncated", false), SettingValue(false));
  EXPECT_FALSE(writer.getBoolean("truncated", false));
  EXPECT_TRUE(writer.getBoolean("truncated", true));
}

struct ConversionCase {
  std::string name;
  SettingValue value;
  std::int32_t asInt;
  bool asBoolean;
};

class SettingConversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(SettingConversions, IntAndBoolean) {
  EXPECT_EQ(EmbWriter::toInt(GetParam().value), GetParam().asInt);
  EXPECT_EQ(EmbWriter::toBoolean(GetParam().value), GetParam().asBoolean);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingConversions,
                         ::testing::Values(ConversionCase{"true_is_1", true, 1, true},
                                           ConversionCase{"false_is_0", false, 0, false},
                                           ConversionCase{"nonzero_integer_is_true", std::int32_t{6}, 6,
                                                          true},
                                           ConversionCase{"zero_integer_is_false", std::int32_t{0}, 0, false},
                                           ConversionCase{"real_rounds_half_to_even", 2.5, 2, true},
                                           ConversionCase{"real_rounds_to_nearest", 2.7, 3, true}),
                         [](const auto& info) { return info.param.name; });

TEST(EmbWriterSettings, InfinityHasNoIntegerForm) {
  PcsWriter writer;
  EXPECT_THROW(writer.getInt("max_jump", 0), Error);
  EXPECT_TRUE(writer.getBoolean("max_jump", false));
}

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
  EXPECT_THROW(asWriter.Write(*pattern, second), Error);
  EXPECT_TRUE(second.empty());
}

}  // namespace
}  // namespace moraveen
