/*
 * Checks the stitch-out picture drawn from an embroidery pattern: its size in pixels, the cap on
 * that size, the colour of chosen pixels, dashed jumps and replaying to an earlier point. Pattern
 * builds each test's EmbPattern from absolute points and a thread list, and the k-th colour block
 * takes the k-th thread. StitchOutSize and RenderStitchOut are held to the same size. StitchOut's
 * stepwise DrawUpTo is compared with a fresh RenderStitchOut stopped at the same point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Error.h"
#include "pictures/StitchOut.h"

namespace moraveen {
namespace {

constexpr TAlphaColor kWhite = 0xFFFFFFFF;
constexpr TAlphaColor kRed = 0xFFFF0000;
constexpr TAlphaColor kDarkRed = 0xFFB20000;  // the edge of a red thread
constexpr TAlphaColor kBlue = 0xFF0000FF;
constexpr TAlphaColor kLinen = 0xFFE8DCC8;

// Coordinates are in tenths of a millimetre: in the size cases, 100 units at 4 px/mm add 40 px.
struct Point {
  double x, y;
  std::int32_t command;
};

// Points go in as given and threads in list order; a colour block past the end of the list has no
// thread, which the grey-block case relies on.
std::unique_ptr<EmbPattern> Pattern(const std::vector<Point>& points,
                                    const std::vector<TAlphaColor>& threads) {
  auto pattern = std::make_unique<EmbPattern>();
  for (const Point& p : points) pattern->addStitchAbs(p.x, p.y, p.command);
  for (TAlphaColor color : threads) pattern->ThreadList.push_back(std::make_shared<EmbThread>(color));
  return pattern;
}

TEST(StitchOutSizeTest, ExtentTimesScalePlusMargins) {
  struct Case {
    std::string name;
    std::vector<Point> points;
    double scale;
    QSize expected;
  };
  // Each size is the extent in mm times the scale, rounded up, plus 16 px of margin on each side.
  // Examples: 10 mm x 4 = 40, plus 32 gives 72; 33 tenths at 3 px/mm is 9.9, rounded up to 10,
  // giving 42; a jump to 200 widens the picture to 20 + 32 = 52 though nothing is sewn there.
  const std::vector<Case> cases = {
      {"10 x 5 mm at 4 px/mm", {{0, 0, STITCH}, {100, 50, STITCH}}, 4, {72, 52}},
      {"the extent counts, not the origin", {{-50, -20, JUMP}, {50, 30, STITCH}}, 4, {72, 52}},
      {"a part pixel rounds up", {{0, 0, STITCH}, {33, 0, STITCH}}, 3, {42, 32}},
      {"jumps widen the picture too", {{0, 0, STITCH}, {200, 0, JUMP}, {200, 0, END}}, 1, {52, 32}},
      {"an empty pattern is bare margins", {}, 4, {32, 32}},
  };
  for (const Case& c : cases) {
    const auto pattern = Pattern(c.points, {kRed});
    EXPECT_EQ(StitchOutSize(*pattern, c.scale), c.expected) << c.name;
    StitchOutOptions options;
    options.scale = c.scale;
    EXPECT_EQ(RenderStitchOut(*pattern, options).size(), c.expected) << c.name;
  }
}

// The cap is 67108864 pixels, which is 8192 squared. 10032 squared is past it, so RenderStitchOut
// throws; at 8 px/mm, 8032 squared stays under it.
TEST(StitchOutSizeTest, RefusesPicturesBeyondTheCapBeforeDrawing) {
  // 1000 mm at 10 px/mm: 10032 x 10032 pixels.
  const auto pattern = Pattern({{0, 0, STITCH}, {10000, 10000, STITCH}}, {kRed});
  StitchOutOptions options;
  options.scale = 10;
  try {
    RenderStitchOut(*pattern, options);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "a stitch-out of 10032 x 10032 pixels is larger than the largest picture drawn (67108864 "
                 "pixels); choose a smaller scale");
  }
  EXPECT_EQ(StitchOutSize(*pattern, 8), QSize(8032, 8032));
}

// Extents no integer of pixels holds, as a hostile file may give: refused, not overflowed.
TEST(StitchOutSizeTest, ExtentsBeyondAnyIntegerAreRefused) {
  struct Case {
    const char* name;
    double far;
    double scale;
    const char* size;
  };
  // 6e9 each way spans 12e9 tenths, past 32 bits, giving 1.2e9 mm plus 32 px. 1e300 gives 2e300
  // tenths and 2e299 px, and the 32 px of margin vanishes in double precision.
  const std::vector<Case> cases = {
      {"past 32 bits of tenths", 6e9, 1, "1200000032 x 1200000032"},
      {"past any integer", 1e300, 1, "2e+299 x 2e+299"},
  };
  for (const Case& c : cases) {
    const auto pattern = Pattern({{-c.far, -c.far, STITCH}, {c.far, c.far, STITCH}}, {kRed});
    try {
      // StitchOutSize alone throws; the refusal needs no drawing.
      StitchOutSize(*pattern, c.scale);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("a stitch-out of ") + c.size +
                    " pixels is larger than the largest picture drawn (67108864 pixels); "
                    "choose a smaller scale")
          << c.name;
    }
  }
}

struct Probe {
  int x, y;
  TAlphaColor expected;
};

struct PixelCase {
  std::string name;
  std::vector<Point> points;
  std::vector<TAlphaColor> threads;
  std::function<void(StitchOutOptions&)> adjust;
  std::vector<Probe> probes;
};

// At 10 px/mm a 0.6 mm thread is 6 px wide: a dark edge of 1.5 px on each side of a 3 px centre in
// the thread's colour. The margin puts point (0, 0) at pixel (16, 16).
class StitchOutPixelTest : public testing::TestWithParam<PixelCase> {};

TEST_P(StitchOutPixelTest, PixelsCarryTheirThread) {
  const PixelCase& c = GetParam();
  const auto pattern = Pattern(c.points, c.threads);
  StitchOutOptions options;
  options.scale = 10;
  options.threadWidth = 0.6;
  // Runs after the shared defaults, so a case may override scale 10 or width 0.6.
  if (c.adjust) c.adjust(options);
  const QImage picture = RenderStitchOut(*pattern, options);
  for (const Probe& probe : c.probes) {
    EXPECT_EQ(picture.pixel(probe.x, probe.y), probe.expected)
        << std::hex << "pixel " << std::dec << probe.x << ", " << probe.y;
  }
}

const std::vector<Point> kRedThenBlue = {
    {0, 0, STITCH}, {100, 0, STITCH}, {100, 0, COLOR_CHANGE}, {100, 100, STITCH}, {100, 100, END}};

INSTANTIATE_TEST_SUITE_P(
    Patterns, StitchOutPixelTest,
    testing::Values(
        PixelCase{"stitch_centre_in_thread_colour_edge_darker_fabric_beside",
                  {{0, 0, STITCH}, {100, 0, STITCH}},
                  {kRed},
                  nullptr,
                  {{66, 16, kRed},
                   {66, 15, kRed},
                   {66, 13, kDarkRed},
                   {66, 18, kDarkRed},
                   {66, 20, kWhite},
                   {66, 11, kWhite}}},
        PixelCase{"jump_leaves_the_design_fabric",
                  {{0, 0, STITCH}, {0, 20, STITCH}, {100, 20, JUMP}, {100, 20, STITCH}, {100, 100, STITCH}},
                  {kRed},
                  [](StitchOutOptions& o) { o.fabric = kLinen; },
                  {{50, 18, kLinen}, {50, 17, kLinen}, {16, 26, kRed}, {116, 50, kRed}, {2, 2, kLinen}}},
        PixelCase{"colour_change_starts_the_next_thread",
                  kRedThenBlue,
                  {kRed, kBlue},
                  nullptr,
                  {{66, 16, kRed}, {116, 66, kBlue}, {66, 66, kWhite}}},
        PixelCase{"colour_change_before_any_stitch_keeps_the_first_thread",
                  {{0, 0, COLOR_CHANGE}, {0, 0, STITCH}, {100, 0, STITCH}},
                  {kRed, kBlue},
                  nullptr,
                  {{66, 16, kRed}}},
        PixelCase{"thread_finer_than_a_pixel_still_one_pixel_wide",
                  {{0, 0, JUMP}, {0, 0.5, STITCH}, {100, 0.5, STITCH}},
                  {kRed},
                  [](StitchOutOptions& o) { o.threadWidth = 0.05; },
                  {{66, 16, kRed}, {66, 15, kWhite}, {66, 17, kWhite}}},
        PixelCase{"block_without_a_thread_is_grey", kRedThenBlue, {kRed}, nullptr, {{116, 66, 0xFF808080}}},
        PixelCase{"up_to_n_draws_only_the_first_points",
                  kRedThenBlue,
                  {kRed, kBlue},
                  [](StitchOutOptions& o) { o.upTo = 3; },
                  {{66, 16, kRed}, {116, 66, kWhite}}},
        PixelCase{"up_to_zero_is_bare_fabric",
                  kRedThenBlue,
                  {kRed, kBlue},
                  [](StitchOutOptions& o) { o.upTo = 0; },
                  {{66, 16, kWhite}, {116, 66, kWhite}}}),
    [](const testing::TestParamInfo<PixelCase>& info) { return info.param.name; });

// A jump from (16, 16.5) to (116, 16.5) as dashes of 3 px with gaps of 3 px, one pixel thick; the
// end lifts the extent to pixel row 16.
TEST(StitchOutJumpTest, JumpsDrawnDashedOnlyWhenAsked) {
  const auto pattern = Pattern({{0, 0.5, STITCH}, {100, 0.5, JUMP}, {100, 0, END}}, {kRed});
  StitchOutOptions options;
  options.scale = 10;
  // Jumps are off by default, so the jump's row stays fabric.
  EXPECT_EQ(RenderStitchOut(*pattern, options).pixel(17, 16), kWhite);
  options.jumps = true;
  const QImage dashed = RenderStitchOut(*pattern, options);
  // Grey at 176 of 255 over white.
  EXPECT_EQ(dashed.pixel(17, 16), 0xFF868686u) << "in a dash";
  // Dashes start at x = 16: 16 to 19 is a dash, 19 to 22 a gap, and 22 to 25 the next dash.
  EXPECT_EQ(dashed.pixel(20, 16), kWhite) << "in a gap";
  EXPECT_EQ(dashed.pixel(23, 16), 0xFF868686u) << "the next dash";
  EXPECT_EQ(dashed.pixel(17, 18), kWhite) << "beside the line";
}

TEST(StitchOutReplayTest, GoingBackDrawsTheSameAsDrawingThatFarAtOnce) {
  const auto pattern = Pattern(kRedThenBlue, {kRed, kBlue});
  StitchOutOptions options;
  options.scale = 10;
  options.threadWidth = 0.6;
  // Drawing to 5 first makes each DrawUpTo step backwards, and that result must equal a fresh
  // render stopped at upTo.
  for (std::int32_t upTo : {0, 2, 4}) {
    StitchOut replay(*pattern, options);
    replay.DrawUpTo(5);
    replay.DrawUpTo(upTo);
    EXPECT_EQ(replay.Drawn(), upTo);
    options.upTo = upTo;
    EXPECT_EQ(replay.Picture(), RenderStitchOut(*pattern, options)) << "up to " << upTo;
  }
  // options.upTo is still 4 here, yet DrawUpTo(99) reaches all 5 points.
  StitchOut replay(*pattern, options);
  replay.DrawUpTo(99);
  EXPECT_EQ(replay.Drawn(), 5) << "clamped to the pattern";
  // Point 3 is (100, 100) tenths, or 10 mm, so it maps to 16 + 100 = 116 px on both axes.
  EXPECT_EQ(replay.PixelOf(3), QPointF(116, 116));
}

}  // namespace
}  // namespace moraveen
