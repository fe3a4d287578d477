#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "stitches/Interfaces.h"

namespace moraveen {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PointsDirect, NewCapacityAddsTwelveBelowTwelveThenDoubles) {
  EXPECT_EQ(PointsDirect::newCapacity(0), 12);
  EXPECT_EQ(PointsDirect::newCapacity(11), 23);
  EXPECT_EQ(PointsDirect::newCapacity(12), 24);
  EXPECT_EQ(PointsDirect::newCapacity(100), 200);
}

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

TEST(PointsIndexRange, StartsEmptyAndLooksIntoItsList) {
  DataPoints points;
  for (int i = 0; i < 5; ++i) points.add(i * 10, i * 100, i);
  PointsIndexRange range(points, 2, 3);
  EXPECT_EQ(range.size(), 0) << "the length argument is not taken";
  range.setLength(2);
  EXPECT_EQ(range.size(), 2);
  EXPECT_EQ(range.getX(0), 20);
  EXPECT_EQ(range.getY(1), 300);
  EXPECT_EQ(range.xyData()[2], 30);
  EXPECT_EQ(range.commandData()[1], 3);
  range.setLocation(0, -1, -1);
  EXPECT_EQ(points.getX(2), 20) << "a window never writes into its list";
}

}  // namespace
}  // namespace moraveen
