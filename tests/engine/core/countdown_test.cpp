#include "engine/core/countdown.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bistro::countdown {
namespace {

// A station's rhythm as the game runs it: each step, a countdown that is over
// restarts with its period; then the step is counted. Returns the steps
// between consecutive ends.
std::vector<int> Intervals(float period, float step, int ends) {
  std::vector<int> out;
  double left = 0;
  int last = -1;
  for (int n = 0; static_cast<int>(out.size()) < ends && n < 1000000; ++n) {
    if (Over(left)) {
      if (last >= 0) out.push_back(n - last);
      last = n;
      left = Next(left, period);
    }
    left = Tick(left, step);
  }
  return out;
}

struct RhythmCase {
  const char* name;
  float period;
  float step;
  double steps;  // steps between two ends: period / step, at least 1
};

class Rhythm : public ::testing::TestWithParam<RhythmCase> {};

TEST_P(Rhythm, EndsOnTheStepTheTimeIsUpAndAveragesThePeriod) {
  const RhythmCase& c = GetParam();
  const int ends = 30;
  const std::vector<int> got = Intervals(c.period, c.step, ends);
  ASSERT_EQ(got.size(), static_cast<size_t>(ends));
  const int whole = static_cast<int>(std::lround(c.steps));
  const bool exact = std::abs(c.steps - whole) < 1e-6;
  long total = 0;
  for (int k : got) {
    if (exact)
      EXPECT_EQ(k, whole);
    else
      EXPECT_TRUE(k == static_cast<int>(std::floor(c.steps)) || k == static_cast<int>(std::ceil(c.steps))) << k;
    total += k;
  }
  EXPECT_NEAR(static_cast<double>(total), c.steps * ends, 1.0) << "the remainder is carried, not lost";
}

INSTANTIATE_TEST_SUITE_P(
    Periods, Rhythm,
    ::testing::Values(RhythmCase{"Cooker0At30", 0.04f / 0.015f, 1.0f / 30, 80},
                      RhythmCase{"Cooker0At60", 0.04f / 0.015f, 1.0f / 60, 160},
                      RhythmCase{"Cooker1At30", 0.04f / 0.0225f, 1.0f / 30, 160.0 / 3},
                      RhythmCase{"Cooker2At30", 0.04f / 0.03f, 1.0f / 30, 40},
                      RhythmCase{"DrinksAt30", 4, 1.0f / 30, 120}, RhythmCase{"DrinksAt60", 4, 1.0f / 60, 240},
                      RhythmCase{"DrinksAt144", 4, 1.0f / 144, 576},
                      RhythmCase{"TruckAtPhysicsStep", 0.1f, 0.02f, 5},
                      RhythmCase{"QuarterAt30", 0.25f, 1.0f / 30, 7.5},
                      RhythmCase{"PatienceAt30", 55, 1.0f / 30, 1650},
                      RhythmCase{"PatienceAt60", 80, 1.0f / 60, 4800},
                      RhythmCase{"ShorterThanAStep", 0.01f, 1.0f / 30, 1}),
    [](const ::testing::TestParamInfo<RhythmCase>& c) { return std::string(c.param.name); });

TEST(Countdown, OneThatIsOverAndNotRestartedWaitsAtZero) {
  // A cooker with nothing to cook: its countdown runs out mid-step and stays
  // out; the next period, once restarted, is a whole one.
  double left = 0.05;
  for (int n = 0; n < 100; ++n) left = Tick(left, 1.0f / 30);
  EXPECT_EQ(left, 0.0);
  EXPECT_TRUE(Over(left));
  EXPECT_DOUBLE_EQ(Next(left, 2.5), 2.5);
}

TEST(Countdown, NextCarriesWhatTheLastStepRanPastZero) {
  EXPECT_DOUBLE_EQ(Next(-0.01, 1), 0.99);
  EXPECT_DOUBLE_EQ(Next(-kSlack / 2, 1), 1) << "rounding crumbs are not carried";
  EXPECT_DOUBLE_EQ(Next(kSlack / 2, 1), 1);
  EXPECT_DOUBLE_EQ(Next(-5, 1), 0) << "never more than a period";
}

TEST(Countdown, CountedUpClocksReachTheirLimitDespiteRounding) {
  // A tip clock: 1200 frames of 1/30 s are 40 s, 1199 are not.
  double elapsed = 0;
  for (int n = 0; n < 1199; ++n) elapsed += 1.0f / 30;
  EXPECT_FALSE(Reached(elapsed, 40));
  elapsed += 1.0f / 30;
  EXPECT_TRUE(Reached(elapsed, 40));
}

}  // namespace
}  // namespace bistro::countdown
