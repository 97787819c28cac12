// The time inside the crowd's update is summed per frame that moves agents, and only for those.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "nav_level.h"

namespace bistro::testing {
namespace {

using NavRawStatsTest = NavFixture;

TEST_F(NavRawStatsTest, CountsEveryCrowdUpdateAndOnlyThose) {
  EXPECT_EQ(nav().rawStats().calls, 0);
  RunFrames(3);  // no mesh yet: no crowd to update
  EXPECT_EQ(nav().rawStats().calls, 0);

  Floor(20, 20);
  ASSERT_TRUE(Bake()) << nav().lastError();
  NavMeshAgent* a = Agent({-4, 0, 0});
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  RunFrames(12);
  EXPECT_EQ(nav().rawStats().calls, 12);
  EXPECT_GT(nav().rawStats().nanoseconds, 0);

  const RawWorkStats before = nav().rawStats();
  Time::timeScale = 0;  // frozen agents: the crowd is not updated
  RunFrames(4);
  Time::timeScale = 1;
  EXPECT_EQ(nav().rawStats().calls, before.calls);
  EXPECT_EQ(nav().rawStats().nanoseconds, before.nanoseconds);

  nav().ResetRawStats();
  EXPECT_EQ(nav().rawStats().calls, 0);
  RunFrames(2);
  EXPECT_EQ(nav().rawStats().calls, 2);
}

}  // namespace
}  // namespace bistro::testing
