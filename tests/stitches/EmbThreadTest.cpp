/*
 * Checks how a colour is matched to a thread: the weighted distance between two RGB colours, the
 * search for the nearest entry in a thread list such as the 65-entry PEC set, and the fields and
 * hex form of a single thread. The nearest search is run on fresh PEC sets and on lists with null
 * entries.
 */
#include <gtest/gtest.h>

#include "stitches/EmbThread.h"
#include "stitches/EmbThreadPec.h"

namespace moraveen {
namespace {

struct DistanceCase {
  const char* name;
  std::int32_t r1, g1, b1, r2, g2, b2;
  std::int32_t expected;
};

class DistanceRedMean : public testing::TestWithParam<DistanceCase> {};

// Each case runs in both argument orders, so the result must not depend on which colour comes
// first.
TEST_P(DistanceRedMean, MatchesTheWeightedFormula) {
  const DistanceCase& c = GetParam();
  EXPECT_EQ(EmbThread::distanceRedMean(c.r1, c.g1, c.b1, c.r2, c.g2, c.b2), c.expected);
  EXPECT_EQ(EmbThread::distanceRedMean(c.r2, c.g2, c.b2, c.r1, c.g1, c.b1), c.expected) << "not symmetric";
}

// One red step scores 2 and three score 18, nine times as much, so a component difference weighs
// in squared. A green step weighs 4, twice a red or blue step.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistanceRedMean,
    testing::Values(DistanceCase{"one_red_step_mean_rounds_up", 1, 0, 0, 0, 0, 0, 2},
                    DistanceCase{"one_green_step_weighs_four", 0, 1, 0, 0, 0, 0, 4},
                    DistanceCase{"one_blue_step", 0, 0, 1, 0, 0, 0, 2},
                    DistanceCase{"three_red_steps", 3, 0, 0, 0, 0, 0, 18},
                    DistanceCase{"white_against_pec_white", 255, 255, 255, 240, 240, 240, 2023},
                    DistanceCase{"black_against_white_is_the_maximum", 0, 0, 0, 255, 255, 255, 584970},
                    DistanceCase{"equal_colours", 17, 99, 201, 17, 99, 201, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct NearestCase {
  const char* name;
  TAlphaColor color;
  std::int32_t expected;
};

class NearestPecThread : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestPecThread, FindsTheTabledIndex) {
  const auto set = EmbThreadPec::getThreadSet();
  EXPECT_EQ(EmbThread::findNearestIndex(GetParam().color, set), GetParam().expected);
}

// Entry 0 ("Unknown") and entry 20 are both black, and black resolves to 20, so a tie goes to the
// later index. The alpha byte plays no part.
INSTANTIATE_TEST_SUITE_P(Cases, NearestPecThread,
                         testing::Values(NearestCase{"black_prefers_the_later_equal_entry", 0xFF000000, 20},
                                         NearestCase{"alpha_is_ignored", 0x00000000, 20},
                                         NearestCase{"pure_white_to_pec_white", 0xFFFFFFFF, 29},
                                         NearestCase{"exact_pec_white", 0xFFF0F0F0, 29},
                                         NearestCase{"red", 0xFFFF0000, 5},
                                         NearestCase{"green_to_lime", 0xFF00FF00, 14},
                                         NearestCase{"blue_to_ultramarine", 0xFF0000FF, 21},
                                         NearestCase{"mid_grey", 0xFF808080, 39},
                                         NearestCase{"second_flesh_pink", 0xFFFFCCCC, 57}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty list, or one with only null entries, gives -1. Null entries are skipped but keep their
// place, so the one real thread is found at 1.
TEST(FindNearestIndex, EmptyAndAbsentEntries) {
  EXPECT_EQ(EmbThread::findNearestIndex(0xFF123456, {}), -1);
  EXPECT_EQ(EmbThread::findNearestIndex(0xFF123456, {nullptr, nullptr}), -1);
  const std::vector<std::shared_ptr<EmbThread>> list{nullptr, std::make_shared<EmbThread>(0xFFFFFFFF)};
  EXPECT_EQ(EmbThread::findNearestIndex(0xFF000000, list), 1) << "an absent entry still holds its index";
}

// Once entry 20 is blanked, black falls back to entry 0, while a later getThreadSet call still has
// "Black" at 20.
TEST(FindNearestIndex, BlankedEntriesAreNeverChosenAgain) {
  auto set = EmbThreadPec::getThreadSet();
  set[20] = nullptr;
  EXPECT_EQ(EmbThread::findNearestIndex(0xFF000000, set), 0);
  EXPECT_EQ(EmbThreadPec::getThreadSet()[20]->GetDescription(), "Black") << "each call builds a fresh set";
}

TEST(EmbThread, HexColourIsUpperCaseWithoutAlpha) {
  EXPECT_EQ(EmbThread::GetHexColor(0xFF0A55A3), "#0A55A3");
  EXPECT_EQ(EmbThread::GetHexColor(0x00000000), "#000000");
  EXPECT_EQ(EmbThread(0x80FFEEDD).GetHexColor(), "#FFEEDD");
}

TEST(EmbThread, ComponentConstructorIsOpaque) {
  const EmbThread thread = EmbThread::FromRgb(14, 31, 124, "Prussian Blue", "1");
  EXPECT_EQ(thread.color, 0xFF0E1F7Cu);
  EXPECT_EQ(thread.GetRed(), 14);
  EXPECT_EQ(thread.GetGreen(), 31);
  EXPECT_EQ(thread.GetBlue(), 124);
  EXPECT_EQ(thread.GetDescription(), "Prussian Blue");
  EXPECT_EQ(thread.catalogNumber, "1");
}

TEST(EmbThread, CopyKeepsAllSevenFields) {
  EmbThread original(0xFF010203, "desc", "42", "brand", "chart");
  original.SetDetails("details");
  original.SetWeight("40");
  const EmbThread copy(original);
  EXPECT_EQ(copy.color, 0xFF010203u);
  EXPECT_EQ(copy.GetDescription(), "desc");
  EXPECT_EQ(copy.catalogNumber, "42");
  EXPECT_EQ(copy.GetBrand(), "brand");
  EXPECT_EQ(copy.GetChart(), "chart");
  EXPECT_EQ(copy.GetDetails(), "details");
  EXPECT_EQ(copy.GetWeight(), "40");
}

// The catalog number of each PEC entry is its index. Descriptions repeat (12 and 62 are both
// "Orange" with different colours), so an entry must be picked by index.
TEST(EmbThreadPec, SetHoldsSixtyFiveOpaqueThreadsNumberedByIndex) {
  const auto set = EmbThreadPec::getThreadSet();
  ASSERT_EQ(set.size(), 65u);
  for (std::size_t i = 0; i < set.size(); ++i) {
    ASSERT_NE(dynamic_cast<EmbThreadPec*>(set[i].get()), nullptr);
    EXPECT_EQ(set[i]->catalogNumber, std::to_string(i));
    EXPECT_EQ(set[i]->color >> 24, 0xFFu);
    EXPECT_TRUE(set[i]->GetBrand().empty() && set[i]->GetChart().empty() && set[i]->GetWeight().empty() &&
                set[i]->GetDetails().empty());
  }
  EXPECT_EQ(set[0]->GetDescription(), "Unknown");
  EXPECT_EQ(set[0]->color, 0xFF000000u);
  EXPECT_EQ(set[1]->color, 0xFF0E1F7Cu);
  EXPECT_EQ(set[12]->GetDescription(), "Orange");
  EXPECT_EQ(set[62]->GetDescription(), "Orange");
  EXPECT_NE(set[12]->color, set[62]->color);
  EXPECT_EQ(set[64]->GetDescription(), "Applique");
  EXPECT_EQ(set[64]->color, 0xFFFFC8C8u);
}

}  // namespace
}  // namespace moraveen
