/*
 * Checks how CellStitcher turns settings into cell sizes and stitches, and how EmbPattern keeps
 * its threads and splits its entries into blocks. Most tests build a pattern with PatternOf, where
 * entry k sits at (k, 0), so an entry's x is also its index. Blocks then walks the block
 * enumerator and records each block's start, length and thread. The block tests set the thread
 * list first; once blocks outrun it, the pattern hands out filler threads described as "Random".
 */
#include <gtest/gtest.h>

#include <vector>

#include "stitches/CellStitcher.h"
#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

TTargetSettings Settings(float width, float height, float thread, bool likeCross) {
  TTargetSettings s;
  s.SetWidthOfCrosses(width);
  s.SetHeightOfCrosses(height);
  s.SetThreadThik(thread);
  s.SetStitchLikeCross(likeCross);
  return s;
}

// A pattern whose entry k has the command codes[k] at (k, 0).
std::shared_ptr<EmbPattern> PatternOf(const std::vector<std::int32_t>& codes) {
  auto pattern = std::make_shared<EmbPattern>();
  for (std::size_t k = 0; k < codes.size(); ++k) pattern->addStitchAbs(static_cast<double>(k), 0, codes[k]);
  return pattern;
}

struct MetricsCase {
  const char* name;
  float width, height, thread;
  CellMetrics expected;
};

class CellMetricsFromSettings : public testing::TestWithParam<MetricsCase> {};

TEST_P(CellMetricsFromSettings, RoundsTheWidenedFloatsUp) {
  const MetricsCase& c = GetParam();
  const CellMetrics m = CellMetrics::From(Settings(c.width, c.height, c.thread, false));
  EXPECT_EQ(m.cw, c.expected.cw);
  EXPECT_EQ(m.ch, c.expected.ch);
  EXPECT_EQ(m.ct, c.expected.ct);
  EXPECT_EQ(m.N, c.expected.N);
  EXPECT_EQ(m.hw, c.expected.hw);
  EXPECT_EQ(m.hh, c.expected.hh);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellMetricsFromSettings,
    testing::Values(
        MetricsCase{"defaults_float_above_0_3_gives_4_and_9_passes", 3, 3, 0.3f, {30, 30, 4, 9, 15, 15}},
        MetricsCase{"two_mm_cells_thread_0_4_gives_5_and_4_passes", 2, 2, 0.4f, {20, 20, 5, 4, 10, 10}},
        MetricsCase{"passes_count_from_the_height", 5, 2, 0.4f, {50, 20, 5, 4, 25, 10}},
        MetricsCase{"float_1_2_and_0_6_round_up", 1.2f, 1.2f, 0.6f, {13, 13, 7, 2, 7, 7}},
        MetricsCase{"half_cell_of_2_5_rounds_up", 2.5f, 2.5f, 0.5f, {25, 25, 5, 5, 13, 13}},
        MetricsCase{"zero_thread_asks_for_no_pass", 3, 3, 0, {30, 30, 0, 0, 15, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

// With 2 mm cells, a move of 20 on each axis, even the diagonal (20, 20), adds no jump. The limit
// is therefore checked per axis, not on the straight-line length, and 21 on one axis is enough. A
// 5000-unit move is still a single entry.
TEST(AddJump, OnlyMovesLongerThanOneCellAddOneJump) {
  EmbPattern pattern;
  const CellStitcher cells(Settings(2, 2, 0.4f, true));
  cells.addJump(pattern, {0, 0}, {20, 20});
  cells.addJump(pattern, {0, 0}, {-20, -20});
  EXPECT_EQ(pattern.size(), 0);
  cells.addJump(pattern, {0, 0}, {21, 0});
  ASSERT_EQ(pattern.size(), 1);
  EXPECT_EQ(pattern.getData(0), JUMP);
  EXPECT_EQ(pattern.getX(0), 21);
  EXPECT_EQ(pattern.Jumps, 1);
  cells.addJump(pattern, {0, 0}, {0, -21});
  cells.addJump(pattern, {0, 0}, {5000, 0});
  EXPECT_EQ(pattern.size(), 3) << "a long move is never split";
  EXPECT_EQ(pattern.Jumps, 3);
  EXPECT_EQ(pattern._previousX, 5000);
}

// Cell (1, 2) of 20-unit cells has its corner at (20, 40). The stitches go to (40, 60), along to
// (20, 60) and up to (40, 40), and that last point is returned as where the needle stops.
TEST(DrawCrossStitch, CrossEndsAtTheTopRightCorner) {
  EmbPattern pattern;
  CellStitcher cells(Settings(2, 2, 0.4f, true));
  EXPECT_EQ(cells.DrawCrossStitch(pattern, 1, 2), (TPoint{40, 40}));
  const std::vector<std::pair<double, double>> expected{{20, 40}, {40, 60}, {20, 60}, {40, 40}};
  ASSERT_EQ(pattern.size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pattern.getX(i), expected[i].first);
    EXPECT_EQ(pattern.getY(i), expected[i].second);
    EXPECT_EQ(pattern.getData(i), STITCH);
  }
}

// Passes sit 4 apart from x = 30 and alternate down and up. There are ten of them, one more than
// the 9 the metrics table gives for these settings, so the last lies at 30 + 4 × 9 = 66, past the
// cell's edge at 60. It goes up, hence the returned (66, 30).
TEST(DrawCrossStitch, RectangleWithDefaultsLaysTenPassesPastTheCell) {
  EmbPattern pattern;
  CellStitcher cells(Settings(3, 3, 0.3f, false));
  EXPECT_EQ(cells.DrawCrossStitch(pattern, 1, 1), (TPoint{66, 30}));
  ASSERT_EQ(pattern.size(), 20);
  for (int pass = 0; pass < 10; ++pass) {
    const double x = 30 + 4 * pass;
    const bool down = pass % 2 == 0;
    EXPECT_EQ(pattern.getX(2 * pass), x);
    EXPECT_EQ(pattern.getX(2 * pass + 1), x);
    EXPECT_EQ(pattern.getY(2 * pass), down ? 30 : 60);
    EXPECT_EQ(pattern.getY(2 * pass + 1), down ? 60 : 30);
  }
}

// A cell 0.2 mm high gets no pass, and the returned point is just its corner, (60, 0) for column
// 2.
TEST(DrawCrossStitch, RectangleThinnerThanAPassAddsNothing) {
  EmbPattern pattern;
  CellStitcher cells(Settings(3, 0.2f, 0.3f, false));
  EXPECT_EQ(cells.DrawCrossStitch(pattern, 2, 0), (TPoint{60, 0}));
  EXPECT_EQ(pattern.size(), 0);
}

struct CountCase {
  const char* name;
  std::vector<std::int32_t> codes;
  std::size_t threadsAfter;  // starting from one thread
};

class FixColorCount : public testing::TestWithParam<CountCase> {};

TEST_P(FixColorCount, AddsFillersUpToTheBlockCount) {
  auto pattern = PatternOf(GetParam().codes);
  auto first = std::make_shared<EmbThread>(0xFF112233);
  pattern->ThreadList.push_back(first);
  pattern->FixColorCount();
  ASSERT_EQ(pattern->ThreadList.size(), GetParam().threadsAfter);
  EXPECT_EQ(pattern->ThreadList[0], first);
  for (std::size_t i = 1; i < pattern->ThreadList.size(); ++i) {
    EXPECT_EQ(pattern->ThreadList[i]->GetDescription(), "Random");
    EXPECT_EQ(pattern->ThreadList[i]->color >> 24, 0xFFu);
  }
}

// {0, 0, 5, 0, 4} has one code 5 between stitches, so it needs two threads. In {5, 0, 0, 5, 5, 0}
// the leading 5 is skipped but both later ones count, giving three. With no stitch at all, the one
// existing thread stays. 0x105 counts just like 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixColorCount,
    testing::Values(CountCase{"one_change_between_stitches", {0, 0, 5, 0, 4}, 2},
                    CountCase{"change_before_first_stitch_counts_nothing", {5, 0, 0, 5, 5, 0}, 3},
                    CountCase{"no_stitch_no_block_list_never_shortened", {5, 5, 4}, 1},
                    CountCase{"code_9_counts_226_does_not", {0, 9, 0, 226, 0}, 2},
                    CountCase{"high_bits_ignored", {0, 0x105, 0}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct Block {
  std::int32_t start;
  std::int32_t length;
  std::shared_ptr<EmbThread> thread;
};

// Also checks that each block's point list matches its range and that its type is 0.
std::vector<Block> Blocks(EmbPattern& pattern) {
  std::vector<Block> blocks;
  auto blocksOf = pattern.asStitchBlock()->GetEnumerator();
  while (blocksOf->MoveNext()) {
    auto block = blocksOf->Current();
    const auto& range = blocksOf->CurrentRange();
    EXPECT_EQ(block->getPoints()->size(), range.getLength());
    EXPECT_EQ(block->getType(), 0);
    blocks.push_back({range.getStart(), range.getLength(), block->getThread()});
  }
  EXPECT_FALSE(blocksOf->MoveNext()) << "finished stays finished";
  return blocks;
}

// The code-1 entry at index 3 closes the first block, so a block includes its closing entry. The
// code 5 at index 6 closes the second block and moves the third onto thread b.
TEST(BlockEnumeration, JumpsSplitBlocksAndChangesAdvanceTheThread) {
  auto pattern = PatternOf({0, 0, 0, 1, 0, 0, 5, 0, 0, 4});
  auto a = std::make_shared<EmbThread>(0xFFAA0000);
  auto b = std::make_shared<EmbThread>(0xFF00BB00);
  pattern->ThreadList = {a, b};
  const auto blocks = Blocks(*pattern);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].start, 0);
  EXPECT_EQ(blocks[0].length, 4);
  EXPECT_EQ(blocks[0].thread, a);
  EXPECT_EQ(blocks[1].start, 4);
  EXPECT_EQ(blocks[1].length, 3);
  EXPECT_EQ(blocks[1].thread, a);
  EXPECT_EQ(blocks[2].start, 7);
  EXPECT_EQ(blocks[2].length, 3);
  EXPECT_EQ(blocks[2].thread, b);
}

// The leading code 5 forms no block and uses up no thread, so the first block starts at 1 and is
// still sewn in a.
TEST(BlockEnumeration, ChangeBeforeTheFirstStitchDoesNotShiftThreads) {
  auto pattern = PatternOf({5, 0, 0, 5, 0});
  auto a = std::make_shared<EmbThread>(0xFFAA0000);
  auto b = std::make_shared<EmbThread>(0xFF00BB00);
  pattern->ThreadList = {a, b};
  const auto blocks = Blocks(*pattern);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].start, 1);
  EXPECT_EQ(blocks[0].length, 3);
  EXPECT_EQ(blocks[0].thread, a);
  EXPECT_EQ(blocks[1].start, 4);
  EXPECT_EQ(blocks[1].length, 1);
  EXPECT_EQ(blocks[1].thread, b);
}

TEST(BlockEnumeration, BlocksPastTheThreadListShareOneFillerUntilAChange) {
  auto pattern = PatternOf({0, 1, 0, 5, 0});
  const auto blocks = Blocks(*pattern);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].thread->GetDescription(), "Random");
  EXPECT_EQ(blocks[0].thread, blocks[1].thread);
  EXPECT_NE(blocks[1].thread, blocks[2].thread);
}

// Current consumes a block, MoveNext alone does not: two MoveNext calls in a row still report the
// block at 0. Only after Current does the next MoveNext reach the block at 2.
TEST(BlockEnumeration, MoveNextWithoutTakingTheBlockStaysOnIt) {
  auto pattern = PatternOf({0, 1, 0});
  auto blocksOf = pattern->asStitchBlock()->GetEnumerator();
  ASSERT_TRUE(blocksOf->MoveNext());
  ASSERT_TRUE(blocksOf->MoveNext());
  blocksOf->Current();
  EXPECT_EQ(blocksOf->CurrentRange().getStart(), 0);
  ASSERT_TRUE(blocksOf->MoveNext());
  EXPECT_EQ(blocksOf->CurrentRange().getStart(), 2);
}

TEST(BlockEnumeration, NoStitchesNoBlocks) {
  auto pattern = PatternOf({5, 1, 4});
  EXPECT_TRUE(Blocks(*pattern).empty());
  auto empty = PatternOf({});
  EXPECT_TRUE(Blocks(*empty).empty());
}

// Each pattern draws fillers from the same sequence, so two patterns give equal colours call by
// call, while each call on one pattern gives a new colour.
TEST(FillerThreads, SameSequenceForEveryPattern) {
  auto first = PatternOf({});
  auto second = PatternOf({});
  for (int i = 0; i < 3; ++i) {
    const auto a = first->GetThreadorFiller(0);
    const auto b = second->GetThreadorFiller(0);
    EXPECT_EQ(a->color, b->color);
    EXPECT_EQ(a->color >> 24, 0xFFu);
  }
  EXPECT_NE(first->GetThreadorFiller(0)->color, first->GetThreadorFiller(0)->color) << "every request is new";
  EXPECT_EQ(first->getThreadCount(), 0) << "a filler is not added to the list";
  EXPECT_THROW(first->GetThreadorFiller(-1), std::out_of_range);
}

// Repeats are judged by object identity: b has a's colour but stays, while the second a is dropped
// and first-seen order is kept.
TEST(EmbPattern, UniqueThreadListDropsRepeatsOfTheSameObjectOnly) {
  auto pattern = PatternOf({});
  auto a = std::make_shared<EmbThread>(0xFF010101);
  auto b = std::make_shared<EmbThread>(0xFF010101);
  pattern->ThreadList = {a, b, a};
  EXPECT_EQ(pattern->getUniqueThreadList(), (std::vector<std::shared_ptr<EmbThread>>{a, b}));
}

}  // namespace
}  // namespace moraveen
