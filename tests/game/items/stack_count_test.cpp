#include "game/items/stack_count.h"

#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "game/items/infinite_stack_link.h"
#include "items_fixture.h"

namespace bistro::testing {
namespace {

class BoosterSwitch final : public Component, public IInfiniteStackBooster {
  BISTRO_COMPONENT(BoosterSwitch)
 public:
  bool on = false;
  template <class V>
  void Fields(V&) {}
  bool infiniteStackEnabled() const override { return on; }
};
BISTRO_COMPONENT_IMPL(BoosterSwitch)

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
  auto* booster = world->CreateGameObject("Boosters")->AddComponent<BoosterSwitch>();
  IInfiniteStackBooster::Instance = booster;
  booster->on = true;
  RunFrames(1);
  EXPECT_EQ(label->text, "无限");
  booster->on = false;
  RunFrames(1);
  EXPECT_EQ(label->text, "0/5");
}

}  // namespace
}  // namespace bistro::testing
