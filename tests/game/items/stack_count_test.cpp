/*
 * Checks the text a label shows for a pile: count over capacity, read after running a frame for
 * each change, or a fixed word while the infinite booster is on.
 */
#include "game/items/stack_count.h"

#include <gtest/gtest.h>

#include "game/monetization/new_boosters_ab_manager.h"
#include "items_fixture.h"

namespace bistro::testing {
namespace {

class StackCountTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    pile = Pile("Pile");
    GameObject* g = world->CreateGameObject("Label");
    label = g->AddComponent<ui::Text>();
    counter = g->AddComponent<StackCount>();
    counter->countText = label;
    counter->stack = pile;
  }
  Stack* pile = nullptr;
  ui::Text* label = nullptr;
  StackCount* counter = nullptr;
};

TEST_F(StackCountTest, ShowsCountOverCapacityEveryFrame) {
  Fill(pile, ItemType::Raw, 3);
  RunFrames(1);
  EXPECT_EQ(label->text, "3/5");
  pile->maxNumItems = 1000;
  pile->RemoveTopItem();
  RunFrames(1);
  EXPECT_EQ(label->text, "2/1000");
}

TEST_F(StackCountTest, ShowsInfiniteWhileTheBoosterRuns) {
  // The manager is never handed to the counter, which has to find it by itself.
  auto* booster = world->CreateGameObject("Boosters")->AddComponent<NewBoostersABManager>();
  booster->infiniteStackEnabled = true;
  RunFrames(1);
  EXPECT_EQ(label->text, "无限");
  booster->infiniteStackEnabled = false;
  RunFrames(1);
  // The pile is empty in this test, and its default grid holds five.
  EXPECT_EQ(label->text, "0/5");
}

}  // namespace
}  // namespace bistro::testing
