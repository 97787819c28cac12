#include "app/minute_speed.h"

#include <gtest/gtest.h>

namespace bistro::app {
namespace {

TEST(MinuteSpeed, EachMinuteIsTimedFromTheLastAndTheSlowestIsKept) {
  MinuteSpeed m;
  EXPECT_EQ(m.slowest(), 0);  // no minute yet
  m.Begin(0, 2.0);            // two wall seconds of loading are no minute's
  struct {
    double game, wall, speed, slowest;
  } minutes[] = {
      {60, 2.4, 150, 150},   // 60 game s in 0.4 wall s
      {120, 2.6, 300, 150},  // a faster minute leaves the slowest
      {180, 3.6, 60, 60},    // a slower one replaces it
      {240, 3.8, 300, 60},
  };
  for (const auto& c : minutes) {
    EXPECT_NEAR(m.EndMinute(c.game, c.wall), c.speed, 1e-6) << c.game;
    EXPECT_NEAR(m.slowest(), c.slowest, 1e-6) << c.game;
  }
  EXPECT_EQ(m.minutes(), 4);
}

TEST(MinuteSpeed, AMinuteWithoutMeasurableWallTimeIsNoFigure) {
  MinuteSpeed m;
  EXPECT_EQ(m.EndMinute(60, 0), 0);  // the clock did not move
  EXPECT_EQ(m.minutes(), 0);
  EXPECT_EQ(m.slowest(), 0);
  EXPECT_NEAR(m.EndMinute(120, 1), 60, 1e-9);  // timed from the last end, not from the start
  EXPECT_EQ(m.minutes(), 1);
}

}  // namespace
}  // namespace bistro::app
