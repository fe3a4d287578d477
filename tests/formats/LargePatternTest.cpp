// A long random pattern through every writer: many buffer refills, long moves in every direction,
// fractional coordinates and colour changes, decoded back and compared with the pattern.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "formats/WriterTestSupport.h"
#include "formats/pcs/PcsWriter.h"
#include "formats/pec/PecWriter.h"
#include "formats/pes/PesWriter.h"
#include "formats/xxx/XxxWriter.h"
#include "support/EmbroideryDecoders.h"

namespace moraveen {
namespace {

using test::Cmd;
using test::Decoded;

// Every coordinate is clamped to 0..30000 tenths of a millimetre, below the 32767 limit of the
// 16-bit fields.
constexpr double Box = 30000;

class LargeRandomPattern : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed gives the same pattern on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> small(-70, 70);
    std::uniform_int_distribution<int> far(0, static_cast<int>(Box));
    std::uniform_int_distribution<int> quarter(0, 3);
    std::uniform_int_distribution<int> choice(0, 999);
    const auto clamp = [](double v) { return std::clamp(v, 0.0, Box); };
    double x = 15000;
    double y = 15000;
    std::vector<test::Pt> points;
    int changes = 0;
    for (int i = 0; i < 30000; ++i) {
      const int c = choice(random);
      // Of each 1000 draws, 20 jump anywhere in the box and 3 change colour in place. Another 37
      // stitch up to 300 mm away (far / 5 - 3000 is -3000..3000 tenths), and the other 940 stitch
      // within 7 mm, on quarter units.
      if (c < 20) {
        x = far(random);
        y = far(random);
        points.push_back({x, y, JUMP});
      } else if (c < 23) {
        points.push_back({x, y, COLOR_CHANGE});
        ++changes;
      } else if (c < 60) {
        x = clamp(x + far(random) / 5.0 - Box / 10);
        y = clamp(y + far(random) / 5.0 - Box / 10);
        points.push_back({x, y});
      } else {
        // Flooring first, then adding 0, 0.25, 0.5 or 0.75, keeps the fractions to quarters.
        x = clamp(std::floor(x) + small(random) + quarter(random) / 4.0);
        y = clamp(std::floor(y) + small(random) + quarter(random) / 4.0);
        points.push_back({x, y});
      }
    }
    points.push_back({x, y, END});
    std::vector<TAlphaColor> colors;
    // One colour per block: changes + 1 opaque colours, drawn from the same generator.
    for (int k = 0; k <= changes; ++k)
      colors.push_back(0xFF000000u | static_cast<TAlphaColor>(random() & 0xFFFFFF));
    pattern = test::MakePattern(points, colors);
  }

  std::unique_ptr<EmbPattern> pattern;
};

TEST_F(LargeRandomPattern, PecReachesEveryPoint) {
  const test::PecSection pec = test::DecodePecFile(test::Encode<PecWriter>(*pattern));
  EXPECT_TRUE(test::ReachesInOrder(pec.stitches, test::PointsOf(*pattern, true)));
}

TEST_F(LargeRandomPattern, PesReachesEveryPointAndListsEveryStitchInItsSegments) {
  const test::PesFile pes = test::DecodePesFile(test::Encode<PesWriter>(*pattern));
  EXPECT_TRUE(test::ReachesInOrder(pes.pec.stitches, test::PointsOf(*pattern, true)));
  EXPECT_EQ(test::SegmentStitches(pes), test::StitchesFromEdges(*pattern));
  EXPECT_EQ(pes.colorLog.size(), pattern->ThreadList.size());
}

TEST_F(LargeRandomPattern, XxxReachesEveryPoint) {
  const test::XxxFile xxx = test::DecodeXxxFile(test::Encode<XxxWriter>(*pattern));
  EXPECT_EQ(xxx.stitches, test::PointsOf(*pattern, false));
}

TEST_F(LargeRandomPattern, PcsHasARecordPerPointAndChange) {
  const test::PcsFile pcs = test::DecodePcsFile(test::Encode<PcsWriter>(*pattern));
  std::size_t records = 0;
  for (std::int32_t i = 0; i < pattern->size(); ++i) {
    // A change is written as its own record followed by the point's record, so it counts twice.
    records += pattern->getData(i) == COLOR_CHANGE ? 2 : 1;
  }
  ASSERT_EQ(pcs.records.size(), records);
  std::size_t r = 0;
  for (std::int32_t i = 0; i < pattern->size(); ++i, ++r) {
    if (pattern->getData(i) == COLOR_CHANGE) {
      // r++ steps past the change record; the loop's ++r then steps past the point's.
      ASSERT_TRUE(pcs.records[r++].colorChange);
    }
    const auto X = static_cast<std::int32_t>(std::ceil(0.6 * pattern->getX(i)));
    // Sixths are 0.6 per tenth, rounded up, and y counts from 690 below the origin: x = y = 15000
    // gives X = 9000 and Y = 690 - 9000 = -8310.
    const auto Y = 690 - static_cast<std::int32_t>(std::ceil(0.6 * pattern->getY(i)));
    ASSERT_EQ(pcs.records[r].X, X) << "point " << i;
    ASSERT_EQ(pcs.records[r].Y, Y) << "point " << i;
  }
}

}  // namespace
}  // namespace moraveen
