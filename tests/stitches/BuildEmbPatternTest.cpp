/*
 * Tests BuildEmbPattern, which turns a grid of coloured cells and optional back stitches into an
 * embroidery pattern. The pattern holds stitch, jump, colour-change and end entries with threads
 * per colour block. Convert runs it on a design built in memory and flattens the result into
 * entries, a one-letter command string and thread colours, compared with hand-traced expectations.
 * Coordinates run ten units per millimetre of cell size, so Settings(2, ...) puts cells 20 units
 * apart. The cases cover cross and rectangle filling, when the needle jumps, the order of cells
 * and colours, back stitches, refused settings and sizes, and the pattern's name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <vector>

#include "common/Error.h"
#include "stitches/BuildEmbPattern.h"
#include "support/InMemoryDesign.h"

namespace moraveen {
namespace {

// Three distinct colours; the tests only need them to differ.
constexpr TAlphaColor A = 0xFFAA0000;
constexpr TAlphaColor B = 0xFF00BB00;
constexpr TAlphaColor C = 0xFF0000CC;

using Cell = test::DesignCell;
using test::ColorListOf;
using test::InMemoryDesign;

// Defaulted == lets whole entry vectors be compared, and << prints failing entries readably.
struct Entry {
  std::int32_t command;
  double x, y;
  friend bool operator==(const Entry&, const Entry&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << "{" << e.command << ", " << e.x << ", " << e.y << "}";
  }
};

// These are square cells of the given size in mm. With likeCross each cell gets two diagonals;
// otherwise it is filled with up-and-down passes spaced by the thread.
TTargetSettings Settings(float size, float thread, bool likeCross, bool backStitches = false) {
  TTargetSettings s;
  s.SetWidthOfCrosses(size);
  s.SetHeightOfCrosses(size);
  s.SetThreadThik(thread);
  s.SetStitchLikeCross(likeCross);
  s.SetWriteBackStitches(backStitches);
  return s;
}

// Back-stitch ends count in half cells: with 2 mm cells, Back(2, 0, 2, 4, ...) runs from (20, 0)
// to (20, 40).
TBackStitch Back(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TAlphaColor color) {
  return {{x1, y1}, {x2, y2}, color, 0};
}

// The pattern is kept for checks the flattened fields cannot make, such as thread identity and
// stitch blocks.
struct Built {
  std::shared_ptr<EmbPattern> pattern;
  std::vector<Entry> entries;
  std::string commands;  // one letter per entry: S stitch, J jump, C colour change, E end
  std::vector<TAlphaColor> threads;
};

Built Convert(const xkvFile& design, const std::vector<TAlphaColor>& colorList,
              const TTargetSettings& settings, const std::string& fileName = "rose.pes") {
  Built built{std::make_shared<EmbPattern>(), {}, {}, {}};
  BuildEmbPattern(*built.pattern, fileName, design, ColorListOf(colorList), settings);
  for (std::int32_t i = 0; i < built.pattern->size(); ++i) {
    const std::int32_t command = built.pattern->getData(i);
    built.entries.push_back({command, built.pattern->getX(i), built.pattern->getY(i)});
    built.commands += command == STITCH ? 'S' : command == JUMP ? 'J' : command == COLOR_CHANGE ? 'C' : 'E';
  }
  for (const auto& thread : built.pattern->ThreadList) built.threads.push_back(thread->color);
  return built;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Cell (0,0) is stitched (0,0), (20,20), (0,20), (20,0), ending top right where cell (1,0) starts,
// so no jump. Cell (0,2) is two rows down, so a jump goes to (0,40). The change to B happens where
// the needle stands, (20,40), then a jump goes to (60,20) for cell (3,1).
TEST(BuildEmbPattern, WorkedExampleInCrossMode) {
  const auto design = InMemoryDesign(4, 3, {A, B}, {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {3, 1, 1}});
  const Built built = Convert(design, {A, B}, Settings(2, 0.3f, true));
  const std::vector<Entry> expected{
      {STITCH, 0, 0},   {STITCH, 20, 20}, {STITCH, 0, 20},  {STITCH, 20, 0},        {STITCH, 20, 0},
      {STITCH, 40, 20}, {STITCH, 20, 20}, {STITCH, 40, 0},  {JUMP, 0, 40},          {STITCH, 0, 40},
      {STITCH, 20, 60}, {STITCH, 0, 60},  {STITCH, 20, 40}, {COLOR_CHANGE, 20, 40}, {JUMP, 60, 20},
      {STITCH, 60, 20}, {STITCH, 80, 40}, {STITCH, 60, 40}, {STITCH, 80, 20},       {END, 80, 20}};
  EXPECT_EQ(built.entries, expected);
  EXPECT_EQ(built.threads, (std::vector<TAlphaColor>{A, B}));
  EXPECT_EQ(built.pattern->Jumps, 2);
}

// A 0.5 mm thread gives passes 5 units apart: four passes at x = 0, 5, 10 and 15, alternately down
// and up the 20-unit cell.
TEST(BuildEmbPattern, RectangleExample) {
  const auto design = InMemoryDesign(1, 1, {A}, {{0, 0, 0}});
  const Built built = Convert(design, {A}, Settings(2, 0.5f, false));
  const std::vector<Entry> expected{{STITCH, 0, 0},   {STITCH, 0, 20}, {STITCH, 5, 20},
                                    {STITCH, 5, 0},   {STITCH, 10, 0}, {STITCH, 10, 20},
                                    {STITCH, 15, 20}, {STITCH, 15, 0}, {END, 15, 0}};
  EXPECT_EQ(built.entries, expected);
  EXPECT_EQ(built.threads, (std::vector<TAlphaColor>{A}));
}

// With a 0.3 mm thread each cell gets ten passes 4 units apart, so the first cell's last pass lies
// at x = 36, past the second cell's left edge at 30. The second cell still starts at (30,0)
// without a jump, and its last pass ends at 66.
TEST(BuildEmbPattern, DefaultRectanglesOverlapTheNextCellWithoutAJump) {
  const auto design = InMemoryDesign(2, 1, {A}, {{0, 0, 0}, {1, 0, 0}});
  const Built built = Convert(design, {A}, Settings(3, 0.3f, false));
  EXPECT_EQ(built.commands, Repeat("S", 40) + "E");
  EXPECT_EQ(built.entries[18], (Entry{STITCH, 36, 30}));
  EXPECT_EQ(built.entries[20], (Entry{STITCH, 30, 0}));
  EXPECT_EQ(built.entries.back(), (Entry{END, 66, 0}));
}

struct JumpCase {
  const char* name;
  std::vector<Cell> cells;
  std::vector<Entry> jumps;
};

class ConversionJumps : public testing::TestWithParam<JumpCase> {};

// Each cell adds four stitches, plus one entry per jump and the END. The needle ends at a cell's
// top right, so one cell width across, or one row down and one cell left, is stitched directly.
// Two cell widths across or two rows down takes a jump.
TEST_P(ConversionJumps, JumpOnlyWhenTheNextCellIsMoreThanOneCellFromTheNeedle) {
  const auto design = InMemoryDesign(5, 3, {A}, GetParam().cells);
  const Built built = Convert(design, {A}, Settings(2, 0.3f, true));
  std::vector<Entry> jumps;
  for (const Entry& e : built.entries) {
    if (e.command == JUMP) jumps.push_back(e);
  }
  EXPECT_EQ(jumps, GetParam().jumps);
  EXPECT_EQ(built.entries.size(), 4 * GetParam().cells.size() + jumps.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionJumps,
    testing::Values(JumpCase{"adjacent_cells", {{0, 0, 0}, {1, 0, 0}}, {}},
                    // The needle ends on the right edge, so one empty cell is a move of one cell width.
                    JumpCase{"gap_of_one_cell", {{0, 0, 0}, {2, 0, 0}}, {}},
                    JumpCase{"gap_of_two_cells", {{0, 0, 0}, {3, 0, 0}}, {{JUMP, 60, 0}}},
                    JumpCase{"new_row_far_to_the_left", {{3, 0, 0}, {0, 1, 0}}, {{JUMP, 0, 20}}},
                    JumpCase{"new_row_just_below", {{1, 0, 0}, {1, 1, 0}}, {}},
                    JumpCase{"row_skipped", {{1, 0, 0}, {1, 2, 0}}, {{JUMP, 20, 40}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Cells are given in reverse order, yet the stitching visits them row by row; a jump may precede a
// row's first cell, which the loop steps over.
TEST(BuildEmbPattern, CellsAreStitchedRowByRowLeftToRight) {
  std::vector<Cell> cells;
  for (std::int32_t y = 2; y >= 0; --y) {
    for (std::int32_t x = 3; x >= 0; --x) cells.push_back({x, y, 0});
  }
  const auto design = InMemoryDesign(4, 3, {A}, cells);
  const Built built = Convert(design, {A}, Settings(2, 0.3f, true));
  // The first stitch of every cell is its top-left corner; cells follow as (0,0), (1,0), ..., (3,2).
  std::size_t i = 0;
  for (std::int32_t y = 0; y < 3; ++y) {
    for (std::int32_t x = 0; x < 4; ++x) {
      if (built.entries[i].command == JUMP) ++i;
      ASSERT_EQ(built.entries[i], (Entry{STITCH, 20.0 * x, 20.0 * y})) << "cell " << x << "," << y;
      i += 4;
    }
  }
  EXPECT_EQ(built.entries[i].command, END);
}

struct ColorOrderCase {
  const char* name;
  std::vector<TAlphaColor> colorList;
  std::vector<Cell> cells;  // colour numbers index {A, B, C}
  std::string commands;
  std::vector<TAlphaColor> threads;
};

class ConversionColorOrder : public testing::TestWithParam<ColorOrderCase> {};

// The first colour of the list with a cell in the top row goes first, and the rest follow in list
// order. A colour with no cells gets no block, thread or change. Colour numbers outside the
// design's colours are skipped. In first_top_row_colour_of_the_list_wins, C has no top-row cell,
// so B, listed before A, starts.
TEST_P(ConversionColorOrder, StartColourFirstAndOneChangeBetweenColours) {
  const auto design = InMemoryDesign(4, 2, {A, B, C}, GetParam().cells);
  const Built built = Convert(design, GetParam().colorList, Settings(2, 0.3f, true));
  EXPECT_EQ(built.commands, GetParam().commands);
  EXPECT_EQ(built.threads, GetParam().threads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionColorOrder,
    testing::Values(
        ColorOrderCase{"single_colour_has_no_change", {A}, {{0, 0, 0}, {1, 0, 0}}, "SSSSSSSSE", {A}},
        ColorOrderCase{"top_row_colour_goes_first", {A, B}, {{0, 1, 0}, {0, 0, 1}}, "SSSSCSSSSE", {B, A}},
        ColorOrderCase{"first_top_row_colour_of_the_list_wins",
                       {C, B, A},
                       {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}},
                       "SSSSCJSSSSCSSSSE",
                       {B, C, A}},
        ColorOrderCase{
            "no_top_row_cell_keeps_list_order", {B, A}, {{0, 1, 0}, {2, 1, 1}}, "SSSSCJSSSSE", {B, A}},
        ColorOrderCase{
            "colour_without_crosses_gets_no_block", {A, B, C}, {{0, 0, 0}, {1, 1, 2}}, "SSSSCSSSSE", {A, C}},
        ColorOrderCase{"empty_last_colour_leaves_no_trailing_change", {A, B}, {{0, 0, 0}}, "SSSSE", {A}},
        ColorOrderCase{"nothing_in_the_list_is_used", {C}, {{0, 0, 0}}, "E", {}},
        ColorOrderCase{"unknown_colour_numbers_are_skipped", {A}, {{0, 0, 7}, {1, 0, 0}}, "SSSSE", {A}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildEmbPattern, EmptyColourNeverShiftsTheThreadsOfTheBlocks) {
  // An empty first colour would otherwise put a colour change before the first stitch and give the
  // first block the empty colour's thread.
  const auto design = InMemoryDesign(2, 2, {A, B}, {{0, 1, 1}});
  const Built built = Convert(design, {A, B}, Settings(2, 0.3f, true));
  // The first stitch block must carry B, the colour of the design's only cell.
  auto blocks = built.pattern->asStitchBlock()->GetEnumerator();
  ASSERT_TRUE(blocks->MoveNext());
  EXPECT_EQ(blocks->Current()->getThread()->color, B);
}

// With back stitches off, the back stitch and its colour B leave no entry and no thread.
TEST(BuildEmbPattern, BackStitchesAreLeftOutUnlessAskedFor) {
  const auto design = InMemoryDesign(3, 3, {A}, {{0, 0, 0}}, {Back(2, 0, 2, 4, B)});
  const Built built = Convert(design, {A, B}, Settings(2, 0.3f, true, false));
  EXPECT_EQ(built.commands, "SSSSE");
  EXPECT_EQ(built.threads, (std::vector<TAlphaColor>{A}));
}

TEST(BuildEmbPattern, BackStitchesFollowTheCrossesAfterAColourChange) {
  const auto design = InMemoryDesign(3, 3, {A}, {{0, 0, 0}}, {Back(2, 0, 2, 4, B), Back(6, 6, 4, 6, B)});
  const Built built = Convert(design, {A, B}, Settings(2, 0.3f, true, true));
  // After the cross, the change to B comes at the needle, (20,0), where the first back stitch
  // begins. The second starts at (60,60), far from (20,40), so it is reached by a jump.
  EXPECT_EQ(built.commands, "SSSSCSSJSSE");
  const std::vector<Entry> tail{{COLOR_CHANGE, 20, 0}, {STITCH, 20, 0},  {STITCH, 20, 40}, {JUMP, 60, 60},
                                {STITCH, 60, 60},      {STITCH, 40, 60}, {END, 40, 60}};
  EXPECT_EQ(std::vector<Entry>(built.entries.begin() + 4, built.entries.end()), tail);
  EXPECT_EQ(built.threads, (std::vector<TAlphaColor>{A, B}));
}

TEST(BuildEmbPattern, BackStitchColoursInOrderOfFirstUseAndNoChangeBeforeTheFirstStitch) {
  const auto design =
      InMemoryDesign(3, 3, {}, {}, {Back(0, 0, 2, 0, C), Back(0, 2, 2, 2, A), Back(2, 0, 4, 0, C)});
  const Built built = Convert(design, {}, Settings(2, 0.3f, true, true));
  // With no cells, colours come in order of first use, C then A; the two C stitches run (0,0),
  // (20,0), (20,0), (40,0) before the single change to A.
  EXPECT_EQ(built.commands, "SSSSCJSSE");
  EXPECT_EQ(built.threads, (std::vector<TAlphaColor>{C, A}));
  EXPECT_EQ(built.entries[0], (Entry{STITCH, 0, 0}));
  EXPECT_EQ(built.entries[3], (Entry{STITCH, 40, 0}));
}

TEST(BuildEmbPattern, ColourOfCrossesAndBackStitchesGetsTwoThreads) {
  const auto design = InMemoryDesign(2, 2, {A}, {{0, 0, 0}}, {Back(0, 0, 2, 2, A)});
  // A colour used by crosses and by back stitches gets two distinct thread objects of the same
  // colour, one per block.
  const Built built = Convert(design, {A}, Settings(2, 0.3f, true, true));
  ASSERT_EQ(built.pattern->ThreadList.size(), 2u);
  EXPECT_NE(built.pattern->ThreadList[0], built.pattern->ThreadList[1]);
  EXPECT_EQ(built.threads, (std::vector<TAlphaColor>{A, A}));
}

TEST(BuildEmbPattern, EmptyDesignEndsAtTheOrigin) {
  const auto design = InMemoryDesign(2, 2, {A}, {});
  // With no crosses and no back stitches, only END at the origin remains and there are no threads,
  // even with back stitches enabled.
  const Built built = Convert(design, {A}, Settings(3, 0.3f, false, true));
  EXPECT_EQ(built.entries, (std::vector<Entry>{{END, 0, 0}}));
  EXPECT_TRUE(built.threads.empty());
}

struct SettingsCase {
  const char* name;
  float width, height, thread;
  const char* message;
};

class ConversionSettingsCheck : public testing::TestWithParam<SettingsCase> {};

// An invalid setting throws Error before anything is added: the pattern keeps no entries and no
// threads.
TEST_P(ConversionSettingsCheck, RefusesSettingsThatMakeNoSoundEmbroidery) {
  TTargetSettings s = Settings(3, 0.3f, false);
  s.SetWidthOfCrosses(GetParam().width);
  s.SetHeightOfCrosses(GetParam().height);
  s.SetThreadThik(GetParam().thread);
  const auto design = InMemoryDesign(1, 1, {A}, {{0, 0, 0}});
  EmbPattern pattern;
  try {
    BuildEmbPattern(pattern, "rose.pes", design, ColorListOf({A}), s);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
  EXPECT_EQ(pattern.size(), 0);
  EXPECT_TRUE(pattern.ThreadList.empty());
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The messages give the ranges: thread from 0.1 to 100 mm, cell sizes above 0 up to 100 mm, and
// NaN reported on its own. In rectangle mode a height below the thread is refused because no pass
// fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionSettingsCheck,
    testing::Values(
        SettingsCase{"zero_thread", 3, 3, 0,
                     "Machine thread thickness 0 mm is too small: it must be at least 0.1 mm"},
        SettingsCase{"thread_below_a_tenth", 3, 3, 0.05f,
                     "Machine thread thickness 0.05 mm is too small: it must be at least 0.1 mm"},
        SettingsCase{"thread_too_thick", 3, 3, 150,
                     "Machine thread thickness 150 mm is too large: it must be at most 100 mm"},
        SettingsCase{"thread_not_a_number", 3, 3, kNaN, "Machine thread thickness is not a number"},
        SettingsCase{"zero_width", 0, 3, 0.3f, "Cross width 0 mm is too small: it must be more than 0 mm"},
        SettingsCase{"negative_width", -1, 3, 0.3f,
                     "Cross width -1 mm is out of range: it must be from 0 to 100 mm"},
        SettingsCase{"width_too_large", 100.5f, 3, 0.3f,
                     "Cross width 100.5 mm is out of range: it must be from 0 to 100 mm"},
        SettingsCase{"infinite_height", 3, kInfinity, 0.3f,
                     "Cross height inf mm is out of range: it must be from 0 to 100 mm"},
        SettingsCase{"height_not_a_number", 3, kNaN, 0.3f, "Cross height is not a number"},
        SettingsCase{"rectangle_without_passes", 3, 0.2f, 0.3f,
                     "Cross height 0.2 mm is less than the machine thread thickness 0.3 mm: "
                     "a rectangle fill would have no passes"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 4096 x 4096 grid of one colour (what a tiny file claiming that size reads as) would need
// 16.8 million cells x 21 entries: refused before anything is reserved.
TEST(BuildEmbPattern, RefusesADesignNeedingMoreStitchesThanAnyHoopHolds) {
  xkvFile design = InMemoryDesign(4096, 4096, {A}, {});
  // InMemoryDesign got no cells, so every cell is filled with colour 0; the count in the message
  // is 4096 × 4096 = 16,777,216 cells times 21, which is 352,321,536, plus 2.
  std::fill(design.Pixels.cells().begin(), design.Pixels.cells().end(), std::int16_t{0});
  const TTargetSettings settings = Settings(3, 0.3f, false);
  EmbPattern pattern;
  try {
    BuildEmbPattern(pattern, "huge.pes", design, ColorListOf({A}), settings);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "The design is too large to convert: it needs 352321538 stitch points, at most 20000000 are "
              "supported");
  }
  EXPECT_EQ(pattern.size(), 0);
}

TEST(BuildEmbPattern, LimitsOfTheSettingsAreAccepted) {
  const auto design = InMemoryDesign(1, 1, {A}, {{0, 0, 0}});
  // The limits themselves pass: a 100 mm cell with a 0.1 mm thread, and in cross mode a 0.1 mm
  // cell with a 100 mm thread, where the height-below-thread rule is not applied.
  EXPECT_NO_THROW(Convert(design, {A}, Settings(100, 0.1f, false)));
  EXPECT_NO_THROW(Convert(design, {A}, Settings(0.1f, 100, true)));
}

struct NameCase {
  const char* name;
  std::string title;
  std::string fileName;
  std::string expected;
};

class ConversionPatternName : public testing::TestWithParam<NameCase> {};

// The name is the design's Title when set, otherwise the last path part without its extension,
// split at either slash or backslash so a dot in a folder name is ignored; Description becomes the
// comments and the target file name is kept as given.
TEST_P(ConversionPatternName, TitleElseFileNameWithoutFolderAndExtension) {
  auto design = InMemoryDesign(1, 1, {A}, {{0, 0, 0}});
  design.Title = GetParam().title;
  design.Description = "a rose for Mum";
  const Built built = Convert(design, {A}, Settings(2, 0.3f, true), GetParam().fileName);
  EXPECT_EQ(built.pattern->name, GetParam().expected);
  EXPECT_EQ(built.pattern->comments, "a rose for Mum");
  EXPECT_TRUE(built.pattern->author.empty());
  EXPECT_EQ(built.pattern->filename, GetParam().fileName)
      << "the target, for formats that label a file by it";
}

INSTANTIATE_TEST_SUITE_P(Cases, ConversionPatternName,
                         testing::Values(NameCase{"title_wins", "Rose", "C:\\Out\\other.pes", "Rose"},
                                         NameCase{"windows_path", "", "C:\\Out\\rose.pes", "rose"},
                                         NameCase{"dot_in_a_folder", "", "D:\\a.b\\rose.pes", "rose"},
                                         NameCase{"posix_path", "", "/home/me/x.y/rose.pes", "rose"},
                                         NameCase{"no_extension", "", "/home/me/rose", "rose"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moraveen
