/*
 * Checks the point lists. PointsDirect holds x and y with bounds kept up to date on every change.
 * DataPoints adds a command word to each point. PointsIndexRange is a window of a start and a
 * length onto another list. Capacity counts coordinate slots, two per point, and grows by
 * newCapacity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Below 12, the capacity grows by 12 (11 gives 23); from 12 on, it doubles.
TEST(PointsDirect, NewCapacityAddsTwelveBelowTwelveThenDoubles) {
  EXPECT_EQ(PointsDirect::newCapacity(0), 12);
  EXPECT_EQ(PointsDirect::newCapacity(11), 23);
  EXPECT_EQ(PointsDirect::newCapacity(12), 24);
  EXPECT_EQ(PointsDirect::newCapacity(100), 200);
}

// The first 24 slots fit twelve points, yet the list grows while adding the twelfth and again at
// the twenty-fourth, so it always keeps a spare point. Command capacity follows at half the slot
// count.
TEST(DataPoints, GrowsBeforeStoringTheTwelfthAndTwentyFourthPoint) {
  DataPoints points;
  EXPECT_EQ(points.capacity(), 24);
  EXPECT_EQ(points.commandCapacity(), 12);
  for (int i = 0; i < 11; ++i) points.add(i, -i, i);
  EXPECT_EQ(points.capacity(), 24);
  points.add(11, -11, 11);
  EXPECT_EQ(points.capacity(), 48);
  EXPECT_EQ(points.commandCapacity(), 24);
  for (int i = 12; i < 23; ++i) points.add(i, -i, i);
  EXPECT_EQ(points.capacity(), 48);
  points.add(23, -23, 23);
  EXPECT_EQ(points.capacity(), 96);
  EXPECT_EQ(points.commandCapacity(), 48);
  ASSERT_EQ(points.size(), 24);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(points.getX(i), i);
    EXPECT_EQ(points.getY(i), -i);
    EXPECT_EQ(points.getData(i), i) << "command words survive the growth";
  }
}

// reserve(1000) takes more than 2000 slots at once, so the 1000 adds never regrow the list.
TEST(DataPoints, ReserveMakesRoomForAllPointsInOneStep) {
  DataPoints points;
  points.reserve(1000);
  const std::int32_t reserved = points.capacity();
  EXPECT_GT(reserved, 2000) << "one spare slot beyond the last point";
  for (int i = 0; i < 1000; ++i) points.add(i, i, STITCH);
  EXPECT_EQ(points.capacity(), reserved);
  EXPECT_GE(points.commandCapacity(), 1000);
  points.add(0, 0, END);
  EXPECT_EQ(points.getData(1000), END) << "growth goes on past the reservation";
}

// An empty list has +∞ as its minimum and −∞ as its maximum, so its width is −∞. Reading a point
// outside the list gives NaN rather than throwing.
TEST(PointsDirect, EmptyListHasEmptyBoundsAndNaNPoints) {
  PointsDirect points;
  EXPECT_EQ(points.getMinX(), kInf);
  EXPECT_EQ(points.getMaxX(), -kInf);
  EXPECT_EQ(points.getWidth(), -kInf);
  EXPECT_TRUE(std::isnan(points.getX(0)));
  EXPECT_TRUE(std::isnan(points.getY(0)));
}

TEST(PointsDirect, BoundsFollowEveryAdd) {
  PointsDirect points;
  points.add(10, 20);
  points.add(30, 40);
  EXPECT_EQ(points.size(), 2);
  EXPECT_EQ(points.getMinX(), 10);
  EXPECT_EQ(points.getMaxX(), 30);
  EXPECT_EQ(points.getMinY(), 20);
  EXPECT_EQ(points.getMaxY(), 40);
  EXPECT_EQ(points.getWidth(), 20);
  EXPECT_EQ(points.getHeight(), 20);
  EXPECT_TRUE(std::isnan(points.getX(2)));
  EXPECT_TRUE(std::isnan(points.getX(-1)));
  EXPECT_TRUE(std::isnan(points.getY(-1)));
}

// Ten adds of a three-point run land after the jump in order, each with the run's command, and the
// bounds cover every run point.
TEST(DataPoints, ARunOfWholePointsGrowsTheListAndTheBoundsOnce) {
  DataPoints points;
  points.add(10, 20, JUMP);
  const std::vector<TPoint> run{{30, -40}, {-50, 60}, {30, 25}};
  for (int i = 0; i < 10; ++i) points.add(run, STITCH);
  ASSERT_EQ(points.size(), 31);
  EXPECT_EQ(points.getData(0), JUMP);
  for (int i = 1; i < 31; ++i) {
    const TPoint& p = run[static_cast<std::size_t>((i - 1) % 3)];
    EXPECT_EQ(points.getX(i), p.X);
    EXPECT_EQ(points.getY(i), p.Y);
    EXPECT_EQ(points.getData(i), STITCH);
  }
  EXPECT_EQ(points.getMinX(), -50);
  EXPECT_EQ(points.getMaxX(), 30);
  EXPECT_EQ(points.getMinY(), -40);
  EXPECT_EQ(points.getMaxY(), 60);
  points.add(std::vector<TPoint>{}, STITCH);
  EXPECT_EQ(points.size(), 31);
  EXPECT_EQ(points.getMaxY(), 60) << "an empty run changes nothing";
}

TEST(PointsDirect, SetLocationWidensTheBounds) {
  PointsDirect points;
  points.add(10, 20);
  points.add(30, 40);
  points.setLocation(1, 50, -5);
  EXPECT_EQ(points.getX(1), 50);
  EXPECT_EQ(points.getMaxX(), 50);
  EXPECT_EQ(points.getMinY(), -5);
  EXPECT_EQ(points.getMinX(), 10);
  EXPECT_EQ(points.getMaxY(), 20);
}

// Bounds are recomputed, not only widened: moving the point that set maxX 100 to (5, 5) brings
// maxX and the width back to 10.
TEST(PointsDirect, OverwritingABoundDefiningPointShrinksTheBounds) {
  PointsDirect points;
  points.add(0, 0);
  points.add(10, 10);
  points.add(100, 5);
  points.setLocation(2, 5, 5);
  EXPECT_EQ(points.getMaxX(), 10);
  EXPECT_EQ(points.getWidth(), 10);
  EXPECT_EQ(points.getMaxY(), 10);
}

// clear resets the bounds but keeps the capacity, so the next point becomes both minimum and
// maximum.
TEST(PointsDirect, ClearKeepsTheReservedListAndEmptiesTheBounds) {
  DataPoints points;
  for (int i = 0; i < 30; ++i) points.add(i, i, STITCH);
  const std::int32_t reserved = points.capacity();
  points.clear();
  EXPECT_EQ(points.size(), 0);
  EXPECT_EQ(points.capacity(), reserved);
  EXPECT_EQ(points.getMinX(), kInf);
  points.add(-3, 7, JUMP);
  EXPECT_EQ(points.getMinX(), -3);
  EXPECT_EQ(points.getMaxX(), -3);
}

// The window starts at index 2 with length 0, and its getX(0) reads point 2. xyData interleaves x
// and y, so xyData()[2] is point 3's x, 30.
TEST(PointsIndexRange, StartsEmptyAndLooksIntoItsList) {
  DataPoints points;
  for (int i = 0; i < 5; ++i) points.add(i * 10, i * 100, i);
  PointsIndexRange range(points, 2);
  EXPECT_EQ(range.size(), 0);
  range.setLength(2);
  EXPECT_EQ(range.size(), 2);
  EXPECT_EQ(range.getX(0), 20);
  EXPECT_EQ(range.getY(1), 300);
  EXPECT_EQ(range.xyData()[2], 30);
  EXPECT_EQ(range.commandData()[1], 3);
  range.setLocation(0, -1, -1);
  EXPECT_EQ(points.getX(2), 20) << "a window never writes into its list";
}

// Whole coordinates and byte-sized command words are stored narrow; any other value must come back
// exactly as it went in, and so must every value stored before it.
struct StoredValue {
  const char* name;
  double x;
  std::int32_t command;
};

class DataPointsKeepsEveryValue : public ::testing::TestWithParam<StoredValue> {};

// Twenty whole points come first, then the case's value and a point at the int32 limits with
// command 255. Whatever storage the value needs, the earlier points must read back unchanged, and
// −0.0 keeps its sign. xyData()[40] is the x of point 20.
TEST_P(DataPointsKeepsEveryValue, BesideWholeOnes) {
  const StoredValue& value = GetParam();
  DataPoints points;
  for (int i = 0; i < 20; ++i) points.add(i * 30, -i * 7, i % 6);
  points.add(value.x, value.x, value.command);
  points.add(-2147483648.0, 2147483647.0, 255);
  ASSERT_EQ(points.size(), 22);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(points.getX(i), i * 30);
    EXPECT_EQ(points.getY(i), -i * 7);
    EXPECT_EQ(points.getData(i), i % 6);
  }
  const double x = points.getX(20);
  if (std::isnan(value.x)) {
    EXPECT_TRUE(std::isnan(x));
  } else {
    EXPECT_EQ(x, value.x);
    EXPECT_EQ(std::signbit(x), std::signbit(value.x));
  }
  EXPECT_EQ(points.getData(20), value.command);
  EXPECT_EQ(points.getX(21), -2147483648.0);
  EXPECT_EQ(points.getY(21), 2147483647.0);
  EXPECT_EQ(points.getData(21), 255);
  EXPECT_EQ(std::isnan(points.xyData()[40]), std::isnan(x));
  if (!std::isnan(x)) {
    EXPECT_EQ(points.xyData()[40], x);
  }
  EXPECT_EQ(points.commandData()[20], value.command);
}

// A run of whole points goes in after the value, whether the coordinates had to widen for the value
// and whether the command words widen for the run's.
TEST_P(DataPointsKeepsEveryValue, BeforeARunOfWholePoints) {
  const StoredValue& value = GetParam();
  DataPoints points;
  points.add(value.x, 5, JUMP);
  const std::vector<TPoint> run{{-2147483647 - 1, 2147483647}, {0, -3}, {60, 90}};
  points.add(run, value.command);
  ASSERT_EQ(points.size(), 4);
  if (!std::isnan(value.x)) {
    EXPECT_EQ(points.getX(0), value.x);
  }
  EXPECT_EQ(points.getY(0), 5);
  EXPECT_EQ(points.getData(0), JUMP);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(points.getX(i), run[static_cast<std::size_t>(i - 1)].X);
    EXPECT_EQ(points.getY(i), run[static_cast<std::size_t>(i - 1)].Y);
    EXPECT_EQ(points.getData(i), value.command);
    EXPECT_EQ(points.commandData()[i], value.command);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DataPointsKeepsEveryValue,
                         ::testing::Values(StoredValue{"whole", 1234, COLOR_CHANGE},
                                           StoredValue{"tenths_of_sixths", 3.3333333333333335, JUMP},
                                           StoredValue{"minus_zero", -0.0, STITCH},
                                           StoredValue{"beyond_32_bits", 4294967296.0, END},
                                           StoredValue{"not_a_number",
                                                       std::numeric_limits<double>::quiet_NaN(), STITCH},
                                           StoredValue{"command_with_high_bits", 7, 0x1205},
                                           StoredValue{"negative_command", 7, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// getX answers NaN past the list, but setLocation throws std::out_of_range for 100 or −1. A
// fractional x is kept, and minX follows it down to 0.5.
TEST(DataPoints, SetLocationKeepsAFractionAndRefusesAPointBeyondTheList) {
  DataPoints points;
  points.add(10, 20, STITCH);
  points.setLocation(0, 0.5, 20);
  EXPECT_EQ(points.getX(0), 0.5);
  EXPECT_EQ(points.getMinX(), 0.5);
  EXPECT_THROW(points.setLocation(100, 1, 1), std::out_of_range);
  EXPECT_THROW(points.setLocation(-1, 1, 1), std::out_of_range);
}

}  // namespace
}  // namespace moraveen
