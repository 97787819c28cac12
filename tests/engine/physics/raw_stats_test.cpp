// The time inside Bullet's step is summed per physics step, and only for real steps.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace bistro::testing {
namespace {

using RawStatsTest = PhysicsFixture;

TEST_F(RawStatsTest, CountsEveryBulletStepAndOnlyThose) {
  GameObject* ball = Object("Ball", {0, 5, 0});
  AddBody(ball, false);
  AddSphere(ball, 0.5f);
  Steps(10);  // one physics step per 0.02 s frame
  EXPECT_EQ(physics().rawStats().calls, 10);
  EXPECT_GT(physics().rawStats().nanoseconds, 0);
  EXPECT_DOUBLE_EQ(physics().rawStats().seconds(), static_cast<double>(physics().rawStats().nanoseconds) * 1e-9);

  const RawWorkStats before = physics().rawStats();
  Time::timeScale = 0;  // no physics steps while time stands still
  Steps(5);
  Time::timeScale = 1;
  physics().Step(0);  // nothing to simulate: Bullet is not called
  EXPECT_EQ(physics().rawStats().calls, before.calls);
  EXPECT_EQ(physics().rawStats().nanoseconds, before.nanoseconds);

  physics().ResetRawStats();
  EXPECT_EQ(physics().rawStats().calls, 0);
  EXPECT_EQ(physics().rawStats().nanoseconds, 0);
  Steps(3);
  EXPECT_EQ(physics().rawStats().calls, 3);
}

}  // namespace
}  // namespace bistro::testing
