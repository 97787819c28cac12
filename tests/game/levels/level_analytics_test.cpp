/*
 * Checks that the play-time record of a level is a single object living outside the loaded scenes,
 * and that its time goes to and comes from a saved value whose key ends in the level number.
 */
#include "game/levels/level_analytics.h"

#include "levels_fixture.h"

namespace bistro::testing {
namespace {

using LevelAnalyticsTest = LevelsFixture;

TEST_F(LevelAnalyticsTest, MadeOnFirstUseOnceAndKeptAcrossLoads) {
  LevelAnalytics* a = LevelAnalytics::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject().name, "LevelAnalytics");
  EXPECT_EQ(a->gameObject().sceneId(), World::kPersistentScene);
  EXPECT_EQ(LevelAnalytics::Instance(), a);
}

TEST_F(LevelAnalyticsTest, CountsFrameTimeAndStoresItAtMostOncePerSecond) {
  LevelAnalytics* a = LevelAnalytics::Instance();
  a->StartLevel(4);
  // The default -1 tells a missing key from a stored zero: StartLevel writes at once.
  EXPECT_EQ(Prefs::GetFloat("level_analytics_playtime4", -1), 0);
  RunSeconds(0.5f);
  EXPECT_EQ(Prefs::GetFloat("level_analytics_playtime4"), 0) << "stored at the start, not again within a second";
  RunSeconds(2.6f);
  const float stored = Prefs::GetFloat("level_analytics_playtime4");
  EXPECT_GT(stored, 1.0f);
  // One second between saves plus about one 1/30 s frame of slack.
  EXPECT_LE(a->playTime - stored, 1.05f);
  // Passing true stores at once, without waiting out the second.
  a->SavePlayTime(true);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("level_analytics_playtime4"), a->playTime);
}

TEST_F(LevelAnalyticsTest, ContinueLoadsAndResetZeroes) {
  Prefs::SetFloat("level_analytics_playtime7", 42.5f);
  LevelAnalytics* a = LevelAnalytics::Instance();
  a->ContinueLevel(7);
  EXPECT_EQ(a->level, 7);
  EXPECT_FLOAT_EQ(a->playTime, 42.5f);
  a->Reset();
  EXPECT_FLOAT_EQ(a->playTime, 0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("level_analytics_playtime7", -1), 0);
}

}  // namespace
}  // namespace bistro::testing
