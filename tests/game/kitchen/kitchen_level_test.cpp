// A level finds the real cookers and drink machines under its station
// parents and hands them to the waiter as pickups.
#include <gtest/gtest.h>

#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/levels/level.h"
#include "kitchen_fixture.h"

namespace bistro::testing {
namespace {

class KitchenLevelTest : public KitchenFixture {
 protected:
  void TearDown() override {
    Level::CurrentLevel = nullptr;
    KitchenFixture::TearDown();
  }
};

TEST_F(KitchenLevelTest, TheLevelCollectsStationsAndTheirPickups) {
  GameObject* root = world->CreateGameObject("Level1");
  root->SetActive(false);
  auto* level = root->AddComponent<Level>();
  GameObject* kitchen = world->CreateGameObject("Kitchen", &root->transform());
  GameObject* bar = world->CreateGameObject("Bar", &root->transform());
  auto* cooker = Spawn<Cooker>("Stations/FriesCooker");
  auto* machine = Spawn<DrinkMachine>("Stations/CoffeeCupMachine");
  ASSERT_NE(cooker, nullptr);
  ASSERT_NE(machine, nullptr);
  cooker->transform().SetParent(&kitchen->transform(), false);
  machine->transform().SetParent(&bar->transform(), false);
  level->cookerParents = {Ref<GameObject>(kitchen)};
  level->drinkMachinesParents = {Ref<GameObject>(bar)};
  root->SetActive(true);
  RunFrames(1);

  ASSERT_EQ(level->GetCookers().size(), 1u);
  EXPECT_EQ(level->GetCookers()[0].Get(), static_cast<ICooker*>(cooker));
  ASSERT_EQ(level->GetDrinkMachines().size(), 1u);
  const std::vector<WaiterPickup*> pickups = level->GetWaiterPickups();
  ASSERT_EQ(pickups.size(), 2u);
  EXPECT_EQ(pickups[0], static_cast<WaiterPickup*>(cooker));
  EXPECT_EQ(pickups[1], static_cast<WaiterPickup*>(machine));
}

}  // namespace
}  // namespace bistro::testing
