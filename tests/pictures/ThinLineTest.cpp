// Back-stitch lines: each pixel takes the exact share of its area that a half-pixel-wide line
// with flat ends covers, however long the line and wherever its ends lie.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pictures/ThinLine.h"

namespace moraveen {
namespace {

constexpr TAlphaColor kRed = 0xFFFF0000;

// Every pixel starts at alpha 0, so the line's coverage reads straight off the alpha channel.
QImage Transparent(int width, int height) {
  QImage picture(width, height, QImage::Format_ARGB32);
  picture.fill(0);
  return picture;
}

// On a transparent picture a pixel's alpha is its coverage times 255.
int Alpha(const QImage& picture, int x, int y) { return qAlpha(picture.pixel(x, y)); }

TEST(ThinLine, CoverageOfStraightLinesIsTheCoveredArea) {
  struct Case {
    const char* name;
    QPointF from, to;
    std::vector<std::array<int, 3>> pixels;  // x, y, alpha
  };
  // The line covers 0.25 on each side. On y = 5 it spans rows 4.75 to 5.25, a quarter of rows 4
  // and 5, and 0.25 x 255 rounds to 64. At x = 2.25 it spans 2.0 to 2.5, half of column 2, giving
  // 128. Starting at x = 0.5 on y = 3.25, pixel 0 gets half by half, which is 64, and pixel 1 gets
  // half, which is 128.
  const std::vector<Case> cases = {
      {"on a row boundary: a quarter of each row",
       {2, 5},
       {4, 5},
       {{2, 4, 64}, {3, 4, 64}, {2, 5, 64}, {3, 5, 64}, {1, 5, 0}, {4, 5, 0}}},
      {"inside one column: half of it",
       {2.25, 1},
       {2.25, 3},
       {{2, 1, 128}, {2, 2, 128}, {1, 1, 0}, {3, 1, 0}, {2, 0, 0}, {2, 3, 0}}},
      {"flat end in mid pixel", {0.5, 3.25}, {2, 3.25}, {{0, 3, 64}, {1, 3, 128}, {2, 3, 0}}},
      {"ends far outside the picture",
       {-1e9, 5.25},
       {1e9, 5.25},
       {{0, 5, 128}, {9, 5, 128}, {5, 4, 0}, {5, 6, 0}}},
      {"zero length", {3, 3}, {3, 3}, {{3, 3, 0}, {2, 2, 0}}},
  };
  for (const Case& c : cases) {
    QImage picture = Transparent(10, 10);
    DrawThinLine(picture, c.from, c.to, 0.5, kRed);
    for (const auto& [x, y, alpha] : c.pixels)
      EXPECT_EQ(Alpha(picture, x, y), alpha) << c.name << " at " << x << "," << y;
  }
}

TEST(ThinLine, SlantedLinesCoverTheirAreaAndBlendWithWhatLiesUnder) {
  for (const QLineF line : {QLineF(1, 1, 17, 9), QLineF(18.5, 0.5, 3.25, 19), QLineF(2, 17, 18, 17.4)}) {
    QImage picture = Transparent(20, 20);
    DrawThinLine(picture, line.p1(), line.p2(), 0.5, kRed);
    double covered = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) covered += Alpha(picture, x, y) / 255.0;
    }
    // Summed coverage must equal length times width to within 5%, whatever the slope.
    EXPECT_NEAR(covered, line.length() * 0.5, 0.05 * line.length()) << line.x1() << "," << line.y1();
  }

  QImage white(4, 4, QImage::Format_ARGB32);
  white.fill(0xFFFFFFFF);
  DrawThinLine(white, {0, 2}, {4, 2}, 0.5, kRed);
  // The line at y = 2 covers rows 1.75 to 2.25, a quarter of row 1. Taking a quarter of 255 from
  // 255 leaves 191 in green and blue; row 0 stays white.
  EXPECT_EQ(white.pixel(1, 1), qRgba(255, 191, 191, 255)) << "a quarter red over white";
  EXPECT_EQ(white.pixel(1, 0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace moraveen
