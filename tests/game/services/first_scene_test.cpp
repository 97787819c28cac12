#include "game/services/first_scene.h"

#include <gtest/gtest.h>

namespace bistro::testing {
namespace {

TEST(FirstSceneTest, TheTownOpensForReturningPlayersAndOnOpposd) {
  struct Case {
    bool town;
    int level;
    const char* channel;
    const char* expected;
  } cases[] = {
      {true, 0, "common", "SampleScene"},  // a fresh install plays its first level at once
      {true, 0, "opposd", "TownScene"},
      {true, 3, "common", "TownScene"},    // a returning player
      {true, -1, "oppo", "TownScene"},
      {true, 0, "oppo", "SampleScene"},
      {false, 3, "opposd", "SampleScene"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseFirstScene(c.town, c.level, c.channel), c.expected) << c.town << " " << c.level << " " << c.channel;
}

}  // namespace
}  // namespace bistro::testing
