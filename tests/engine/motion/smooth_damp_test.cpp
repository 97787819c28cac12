/*
 * Steps the float and Vector3 forms of SmoothDamp frame by frame and compares them with the closed
 * formula for a critically damped spring. The velocity argument is the spring's memory: each call
 * updates it, so the caller must pass the same variable back on the next frame.
 */
#include "engine/motion/smooth_damp.h"

#include <cmath>

#include <gtest/gtest.h>

namespace bistro::motion {
namespace {

struct DampCase {
  float smoothTime;
  float dt;
};

class SmoothDampTest : public ::testing::TestWithParam<DampCase> {};

// A critically damped spring closes all but (1 + 2t/T) e^(-2t/T) of the gap after t.
TEST_P(SmoothDampTest, ClosesTheGapLikeACriticallyDampedSpringWithoutOvershoot) {
  const DampCase c = GetParam();
  float x = 0, v = 0;
  Vector3 p{0, 0, 0}, pv{0, 0, 0};
  const Vector3 goal{10, -4, 2};
  float t = 0;
  float last = 0;
  while (t < 3 * c.smoothTime - 1e-6f) {
    x = SmoothDamp(x, 10, v, c.smoothTime, c.dt);
    p = SmoothDamp(p, goal, pv, c.smoothTime, c.dt);
    t += c.dt;
    ASSERT_GE(x, last) << "moves one way only";
    ASSERT_LE(x, 10.0f);
    last = x;
  }
  // Uses the summed t, not 3T, so rounding in the loop cannot skew the comparison. At t = 3T this
  // is 7e^-6, about 0.017 of the gap.
  const float left = (1 + 2 * t / c.smoothTime) * std::exp(-2 * t / c.smoothTime);
  EXPECT_NEAR(10 - x, 10 * left, 10 * 0.01f);
  EXPECT_NEAR(math::Distance(p, goal), math::Magnitude(goal) * left, math::Magnitude(goal) * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Steps, SmoothDampTest,
                         ::testing::Values(DampCase{0.2f, 1 / 30.0f}, DampCase{0.5f, 1 / 60.0f}, DampCase{1.0f, 0.1f},
                                           DampCase{0.3f, 0.02f}));

TEST(SmoothDamp, NoFrameTimeChangesNothingAndATinySmoothTimeArrivesAtOnce) {
  float v = 3;
  // A zero step must keep the velocity of 3 as well, so that motion resumes unchanged after a
  // pause.
  EXPECT_EQ(SmoothDamp(1.0f, 5.0f, v, 0.2f, 0), 1.0f);
  EXPECT_EQ(v, 3);
  Vector3 pv{0, 0, 0};
  Vector3 p = SmoothDamp(Vector3{0, 0, 0}, Vector3{1, 2, 3}, pv, 0, 1 / 30.0f);
  EXPECT_TRUE(math::ApproxEqual(p, {1, 2, 3}, 1e-3f));
}

TEST(SmoothDamp, AMaximumSpeedLimitsTheStep) {
  Vector3 v{0, 0, 0};
  Vector3 p{0, 0, 0};
  // Ten steps of 0.1 s at speed 2 allow 2 units at most; the lower bound of 1 leaves room for
  // speeding up from rest.
  for (int i = 0; i < 10; ++i) p = SmoothDamp(p, Vector3{100, 0, 0}, v, 0.1f, 0.1f, 2.0f);
  EXPECT_LE(p.x, 2.0f * 1.0f + 1e-3f);
  EXPECT_GT(p.x, 1.0f);
}

}  // namespace
}  // namespace bistro::motion
