/*
 * Checks the PEC thumbnails: the blank icon with its rounded frame, how a design box is scaled and
 * centred onto the 48 by 38 pixels, which byte and bit each pixel lands in, clipping, and that the
 * two draw paths agree. The thumbnail tests then encode whole PEC files and compare the decoded
 * icons with ones drawn directly through PecGraphics. There is one icon for the whole design, then
 * one per run of stitches of the same colour value, all scaled to the whole design's box.
 */
#include <gtest/gtest.h>

#include "formats/WriterTestSupport.h"
#include "formats/pec/PecGraphics.h"
#include "formats/pec/PecWriter.h"
#include "support/EmbroideryDecoders.h"

namespace moraveen {
namespace {

using test::Bytes;
using test::Pt;

// Together with the decoded block length, this gives the bytes before the thumbnails, so what is
// left of the file is the icons.
constexpr std::size_t Block = 8 + 512;

// Icons have 6 bytes per row (48 pixels), and bit 0 of each byte is its leftmost pixel: pixel (13,
// 20) is byte 6 x 20 + 13 / 8 = 121, bit 13 % 8 = 5.
bool PixelSet(const PecGraphics::Icon& icon, int x, int y) {
  return (icon[static_cast<std::size_t>(6 * y + x / 8)] >> (x % 8)) & 1;
}

// Counts every set pixel, the frame included, so tests compare against the blank icon's count.
int PixelsSet(const PecGraphics::Icon& icon) {
  int count = 0;
  for (int y = 0; y < PecGraphics::Height; ++y) {
    for (int x = 0; x < PecGraphics::Width; ++x) count += PixelSet(icon, x, y);
  }
  return count;
}

// Rows 0 and 37 are empty, rows 1 and 36 hold the top and bottom lines, rows 2-3 and 34-35 hold
// the rounded corners, and rows 4 to 33 hold only the two sides.
TEST(PecGraphics, BlankIconHasTheRoundedFrame) {
  const auto icon = PecGraphics::getEmpty();
  const auto row = [&icon](int y) { return Bytes(icon.begin() + 6 * y, icon.begin() + 6 * y + 6); };
  EXPECT_EQ(row(0), (Bytes{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row(1), (Bytes{0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
  EXPECT_EQ(row(2), (Bytes{0x08, 0, 0, 0, 0, 0x10}));
  EXPECT_EQ(row(3), (Bytes{0x04, 0, 0, 0, 0, 0x20}));
  for (int y = 4; y <= 33; ++y) EXPECT_EQ(row(y), (Bytes{0x02, 0, 0, 0, 0, 0x40})) << "row " << y;
  EXPECT_EQ(row(34), (Bytes{0x04, 0, 0, 0, 0, 0x20}));
  EXPECT_EQ(row(35), (Bytes{0x08, 0, 0, 0, 0, 0x10}));
  EXPECT_EQ(row(36), (Bytes{0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
  EXPECT_EQ(row(37), (Bytes{0, 0, 0, 0, 0, 0}));
}

struct ScaleCase {
  std::string name;
  double left, top, right, bottom;
  double scale;
  double x, y;  // a design point
  int px, py;   // its pixel
};

class PecGraphicsScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(PecGraphicsScale, MapsPointToPixel) {
  const ScaleCase& c = GetParam();
  // The box is scaled by the smaller of the two ratios to fit 42 by 32 pixels, starting 3 pixels
  // in. For a box of 420 by 320, both ratios are 0.1, so (420, 320) lands at 3 + 42 = 45 and 3 +
  // 32 = 35.
  PecGraphics graphics(c.left, c.top, c.right, c.bottom, 48, 38);
  EXPECT_DOUBLE_EQ(graphics.Scale(), c.scale);
  EXPECT_EQ(graphics.getX(c.x), c.px);
  EXPECT_EQ(graphics.getY(c.y), c.py);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PecGraphicsScale,
    ::testing::Values(ScaleCase{"box_420x320_top_left_corner", 0, 0, 420, 320, 0.1, 0, 0, 3, 3},
                      ScaleCase{"box_420x320_bottom_right_corner", 0, 0, 420, 320, 0.1, 420, 320, 45, 35},
                      ScaleCase{"twice_as_wide_uses_x_ratio_left_edge", 0, 0, 840, 420, 0.05, 0, 0, 3, 8},
                      ScaleCase{"twice_as_wide_centred_vertically", 0, 0, 840, 420, 0.05, 840, 210, 45, 19},
                      ScaleCase{"half_rounds_down_to_even_12", -21, -16, 21, 16, 1, -11.5, 0, 12, 19},
                      ScaleCase{"half_rounds_up_to_even_14", -21, -16, 21, 16, 1, -10.5, 0.5, 14, 20},
                      ScaleCase{"no_height_uses_width_ratio", 0, 50, 100, 50, 0.42, 100, 50, 45, 19},
                      ScaleCase{"no_width_uses_height_ratio", 10, 0, 10, 64, 0.5, 10, 64, 24, 35},
                      ScaleCase{"single_point_uses_scale_1_at_centre", 500, 700, 500, 700, 1, 500, 700, 24,
                                19},
                      ScaleCase{"outside_the_icon_is_clipped", -21, -16, 21, 16, 1, 30, -20, -1, -1}),
    [](const auto& info) { return info.param.name; });

// A point list of x0, y0, x1, y1, ...
PointsDirect Flat(const std::vector<double>& xy) {
  PointsDirect points;
  // Reads pairs only, so a trailing odd value is ignored.
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) points.add(xy[i], xy[i + 1]);
  return points;
}

TEST(PecGraphics, PixelThirteenTwentyIsBitFiveOfByte121) {
  PecGraphics graphics(-21, -16, 21, 16, 48, 38);  // scale 1, design (0, 0) at pixel (24, 19)
  // (13 - 24, 20 - 19) is one point landing on pixel (13, 20); only that bit may differ from the
  // blank icon.
  graphics.draw(Flat({13 - 24, 20 - 19}));
  const auto icon = graphics.getGraphics();
  auto expected = PecGraphics::getEmpty();
  expected[121] |= 1 << 5;
  EXPECT_EQ(icon, expected);
}

TEST(PecGraphics, PointsOutsideTheIconChangeNothing) {
  PecGraphics graphics(-21, -16, 21, 16, 48, 38);
  // (-25, 0) lands at column -1 and (0, 19) at row 38, each just past an edge; the other two
  // points are far outside.
  graphics.draw(Flat({1000, 0, 0, -1000, -25, 0, 0, 19}));
  EXPECT_EQ(graphics.getGraphics(), PecGraphics::getEmpty());
}

TEST(PecGraphics, ClearRestoresTheBlankIconAndDrawByPointsMatchesFlatDraw) {
  // The corners land on (3, 3) and (45, 35) and the centre on (24, 19), inside the frame: three
  // pixels added, and no line is drawn between them.
  auto pattern = test::MakePattern({{0, 0}, {420, 320}, {210, 160}});
  PecGraphics byPoints(0, 0, 420, 320, 48, 38);
  byPoints.draw(pattern->stitches);
  PecGraphics flat(0, 0, 420, 320, 48, 38);
  // Drawing the raw coordinate array with a count must give the same icon as drawing the point
  // list.
  flat.draw(pattern->stitches.xyData(), pattern->size());
  EXPECT_EQ(byPoints.getGraphics(), flat.getGraphics());
  EXPECT_EQ(PixelsSet(flat.getGraphics()), PixelsSet(PecGraphics::getEmpty()) + 3);
  EXPECT_TRUE(PixelSet(flat.getGraphics(), 24, 19));
  // clear brings back the icon with only the frame.
  flat.clear();
  EXPECT_EQ(flat.getGraphics(), PecGraphics::getEmpty());
}

// Whole coordinates are drawn through a table of pixels; it must give the pixel of every point
// exactly as the arithmetic does, on the rounding boundaries and outside the box too.
TEST(PecGraphics, WholeCoordinatesLandOnTheSamePixelsAsAnyOther) {
  // A wide box, a thin tall one and a large one, so the pixel lookup is checked at very different
  // scales.
  for (const auto& [width, height] :
       std::vector<std::pair<int, int>>{{420, 320}, {17, 5000}, {18000, 18000}}) {
    DataPoints whole;
    PointsDirect asDoubles;
    for (int i = 0; i < 5000; ++i) {
      // Stepping by primes spreads x over -20 to width + 19, 20 units past each side, so points
      // outside the box are checked too.
      const int x = (i * 7919) % (width + 40) - 20;
      const int y = (i * 104729) % (height + 40) - 20;
      whole.add(x, y, STITCH);
      asDoubles.add(x, y);
    }
    PecGraphics byTable(0, 0, width, height, 48, 38);
    // The same coordinates, drawn once from the DataPoints array and once from PointsDirect, must
    // give equal icons.
    byTable.draw(whole.xyData(), whole.size());
    PecGraphics byArithmetic(0, 0, width, height, 48, 38);
    byArithmetic.draw(asDoubles);
    EXPECT_EQ(byTable.getGraphics(), byArithmetic.getGraphics()) << width << " x " << height;
  }
}

// Thumbnails of a whole PEC file.
std::vector<test::Icon> IconsOf(EmbPattern& pattern) {
  // The icons as the decoder finds them in the encoded PEC file.
  return test::DecodePecFile(test::Encode<PecWriter>(pattern)).icons;
}

PecGraphics::Icon IconOf(const std::vector<Pt>& points) {
  // Uses the box 0..420 by 0..320, which the thumbnail designs below span, and draws each point on
  // its own, so no lines join them.
  PecGraphics graphics(0, 0, 420, 320, 48, 38);
  for (const Pt& p : points) graphics.draw(Flat({p.x, p.y}));
  return graphics.getGraphics();
}

TEST(PecThumbnails, RunsAreSplitByColourValue) {
  // Three blocks: red, red (a different thread object of the same colour), blue. Each block
  // includes the point that ends it.
  const std::vector<Pt> red{{0, 0}, {210, 0}, {210, 0, COLOR_CHANGE}, {420, 160}, {420, 160, COLOR_CHANGE}};
  const std::vector<Pt> blue{{100, 320}, {100, 320, END}};
  std::vector<Pt> all = red;
  all.insert(all.end(), blue.begin(), blue.end());
  // The two red threads are separate objects with the same value, so their adjacent runs make one
  // icon. Icon 0 is the whole design, and the 684 bytes left are three 228-byte icons (6 bytes x
  // 38 rows).
  auto pattern = test::MakePattern(all, {0xFFFF0000, 0xFFFF0000, 0xFF0000FF});
  const Bytes file = test::Encode<PecWriter>(*pattern);
  const test::PecSection pec = test::DecodePecFile(file);
  EXPECT_EQ(file.size() - (Block + static_cast<std::size_t>(pec.blockLength)), 684u);
  ASSERT_EQ(pec.icons.size(), 3u);
  EXPECT_EQ(pec.icons[0], IconOf(all));
  // The red icon uses the whole design's box, not the bounds of the red run.
  EXPECT_EQ(pec.icons[1], IconOf(red));
  EXPECT_EQ(pec.icons[2], IconOf(blue));
  EXPECT_NE(pec.icons[1], pec.icons[2]);
}

TEST(PecThumbnails, AdjacentBlocksOfDifferentColoursGetIconsEach) {
  const std::vector<Pt> points{{0, 0},   {420, 0, COLOR_CHANGE}, {420, 320}, {420, 320, COLOR_CHANGE},
                               {0, 320}, {0, 320, END}};
  // Red, green, red: the two reds are not adjacent, so each gets its own icon, which with the
  // whole design's icon makes four.
  auto pattern = test::MakePattern(points, {0xFFFF0000, 0xFF00FF00, 0xFFFF0000});
  EXPECT_EQ(IconsOf(*pattern).size(), 4u);
}

TEST(PecThumbnails, EmptyBlockListWritesTwoBlankIcons) {
  // Only a jump and the end, so there are no stitch blocks, yet two icons are written and both are
  // blank.
  auto pattern = test::MakePattern({{100, 100, JUMP}, {100, 100, END}});
  const auto icons = IconsOf(*pattern);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0], PecGraphics::getEmpty());
  EXPECT_EQ(icons[1], PecGraphics::getEmpty());
}

TEST(PecThumbnails, EmptyStitchListWritesTwoBlankIcons) {
  auto pattern = test::MakePattern({});
  const Bytes file = test::Encode<PecWriter>(*pattern);
  const test::PecSection pec = test::DecodePecFile(file);
  // No points gives zero width and zero height.
  EXPECT_EQ(pec.width, 0);
  EXPECT_EQ(pec.height, 0);
  ASSERT_EQ(pec.icons.size(), 2u);
  EXPECT_EQ(pec.icons[1], PecGraphics::getEmpty());
}

TEST(PecThumbnails, StraightLineDesignStaysInsideTheIcon) {
  // No height: the width ratio is used and the line lies on the middle row.
  auto pattern = test::MakePattern({{0, 50}, {1000, 50}, {1000, 50, END}}, {0xFF000000});
  const auto icons = IconsOf(*pattern);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_TRUE(PixelSet(icons[0], 3, 19));
  EXPECT_TRUE(PixelSet(icons[0], 45, 19));
  EXPECT_EQ(PixelsSet(icons[0]), PixelsSet(PecGraphics::getEmpty()) + 2);
}

}  // namespace
}  // namespace moraveen
