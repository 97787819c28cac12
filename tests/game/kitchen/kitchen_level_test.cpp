// A level finds the real cookers and drink machines under its station
// parents and hands them to the waiter as pickups, and refuses an unloader
// with no truck to fetch from.
#include <gtest/gtest.h>

#include "engine/engine_components.h"
#include "game/items/register_character.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"
#include "game/kitchen/unloader.h"
#include "game/levels/level.h"
#include "kitchen_fixture.h"

namespace bistro::testing {
namespace {

// Builds small levels by hand from shipped templates and checks what Level makes of them when it
// starts. The root object stays inactive while stations, staff and trucks are put under it, and
// activating it and running a frame lets Level see the finished tree. One test reads back the
// collected stations and pickups; the parameterised one records the fatal messages. The handler
// for those refers to a vector local to the test body, so TearDown removes it before the world is
// taken down.
class KitchenLevelTest : public KitchenFixture {
 protected:
  void TearDown() override {
    Resources::SetFatalHandler(nullptr);
    KitchenFixture::TearDown();
  }
};

TEST_F(KitchenLevelTest, TheLevelCollectsStationsAndTheirPickups) {
  GameObject* root = world->CreateGameObject("Level1");
  // Keeps Level from starting before its parent lists are filled in below.
  root->SetActive(false);
  auto* level = root->AddComponent<Level>();
  GameObject* kitchen = world->CreateGameObject("Kitchen", &root->transform());
  GameObject* bar = world->CreateGameObject("Bar", &root->transform());
  auto* cooker = Spawn<Cooker>("Stations/FriesCooker");
  auto* machine = Spawn<DrinkMachine>("Stations/CoffeeCupMachine");
  ASSERT_NE(cooker, nullptr);
  ASSERT_NE(machine, nullptr);
  // The stations are spawned at the top of the world, so they are moved under the parents that the
  // level searches.
  cooker->transform().SetParent(&kitchen->transform(), false);
  machine->transform().SetParent(&bar->transform(), false);
  level->cookerParents = {Ref<GameObject>(kitchen)};
  level->drinkMachinesParents = {Ref<GameObject>(bar)};
  root->SetActive(true);
  RunFrames(1);

  ASSERT_EQ(level->GetCookers().size(), 1u);
  // The level hands out interface pointers, so the cooker is converted to the same base before the
  // addresses are compared.
  EXPECT_EQ(level->GetCookers()[0].Get(), static_cast<ICooker*>(cooker));
  ASSERT_EQ(level->GetDrinkMachines().size(), 1u);
  const std::vector<WaiterPickup*> pickups = level->GetWaiterPickups();
  ASSERT_EQ(pickups.size(), 2u);
  // Pickups come with the cookers before the drink machines, and these two checks hold that order
  // fixed.
  EXPECT_EQ(pickups[0], static_cast<WaiterPickup*>(cooker));
  EXPECT_EQ(pickups[1], static_cast<WaiterPickup*>(machine));
}

struct UnloaderLevelCase {
  const char* name;
  bool withUnloader;
  bool withTruck;
  bool refused;
};

class UnloaderLevel : public KitchenLevelTest, public ::testing::WithParamInterface<UnloaderLevelCase> {};

TEST_P(UnloaderLevel, AnUnloaderWithoutTrucksIsABrokenLevel) {
  ExpectError("but lists no trucks");
  const UnloaderLevelCase& c = GetParam();
  RegisterEngineComponents(ComponentRegistry::Global());
  RegisterCharacterComponents(ComponentRegistry::Global());
  std::vector<std::string> fatal;
  // Collects the messages so that the test can check both their number and their exact text.
  Resources::SetFatalHandler([&](const std::string& message) { fatal.push_back(message); });
  GameObject* root = world->CreateGameObject("Level4");
  root->SetActive(false);
  auto* level = root->AddComponent<Level>();
  GameObject* staff = world->CreateGameObject("Staff", &root->transform());
  if (c.withUnloader) {
    GameObject* tpl = Resources::Load("Characters/Unloader");
    ASSERT_NE(tpl, nullptr);
    // An inactive unloader must still count: the level is refused even though the worker has not
    // been bought yet.
    world->Instantiate(*tpl, &staff->transform())->SetActive(false);  // locked until bought
  }
  if (c.withTruck) {
    GameObject* tpl = Resources::Load("Stations/TruckBay");
    ASSERT_NE(tpl, nullptr);
    // The truck sits below the bay's root, and everything under the level is still inactive at
    // this point, so the search is told to include inactive objects.
    level->trucks.emplace_back(world->Instantiate(*tpl, &root->transform())->GetComponentInChildren<Truck>(true));
  }
  root->SetActive(true);
  RunFrames(1);
  if (!c.refused) {
    EXPECT_TRUE(fatal.empty()) << (fatal.empty() ? std::string() : fatal.front());
    return;
  }
  // Exactly one message is expected, so reporting the same problem twice fails as well.
  ASSERT_EQ(fatal.size(), 1u);
  EXPECT_EQ(fatal[0],
            "Levels/Level4.json: Level4: Level.trucks: the level has an unloader (Level4/Staff/Unloader) but lists no "
            "trucks\n");
}

// The refusal needs an unloader and an empty truck list together; a level with neither is
// accepted. The last argument names the tests after their cases instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Cases, UnloaderLevel,
                         ::testing::Values(UnloaderLevelCase{"UnloaderNoTruck", true, false, true},
                                           UnloaderLevelCase{"UnloaderAndTruck", true, true, false},
                                           UnloaderLevelCase{"NeitherIsFine", false, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bistro::testing
