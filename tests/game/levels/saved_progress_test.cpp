// Saved progress from before the level files were shortened (made by playing
// each restaurant eight minutes): every unlock, upgrade and pile it holds must
// come back with today's levels. The keys are made from object names, so an
// object renamed by a change of the level data would come back empty.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/economy/upgradable.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"
#include "shipped_fixture.h"

namespace bistro::testing {
namespace {

// One flat set of integers per level. A key is LVL, the level number counted from zero, the
// object's name and what is stored: LVL0BurgerCookerUpgradecooked 13 means 13 cooked items on the
// form that BurgerCookerUpgrade shows in Level1. Keys without the prefix, such as haptic, belong
// to no object. UnlockscurrIdx is the place in the row of pads and matches the pads unlocked: 8 in
// Level1, 10 in Level2, 9 in Level3.
const char* kSaved = R"({
"Level1": {
  "CoinCount": 26, "InitialCoions_0": 1, "LVL0BurgerCookerPadamtLeft": 0, "LVL0BurgerCookerPadunlocked": 1,
  "LVL0BurgerCookerUpgradeamtLeft": 138, "LVL0BurgerCookerUpgradecooked": 13,
  "LVL0BurgerCookerUpgradecurrIdx": 3, "LVL0BurgerCookerUpgraderaw": 14, "LVL0FriesCookerPadamtLeft": 0,
  "LVL0FriesCookerPadunlocked": 1, "LVL0FriesCookerUpgradeamtLeft": 87, "LVL0FriesCookerUpgradecooked": 16,
  "LVL0FriesCookerUpgradecurrIdx": 2, "LVL0FriesCookerUpgraderaw": 16, "LVL0SlushieMachinePadamtLeft": 0,
  "LVL0SlushieMachinePadunlocked": 1, "LVL0SlushieMachineUpgradeamtLeft": 50,
  "LVL0SlushieMachineUpgradecurrIdx": 2, "LVL0SlushieMachineUpgradefilled": 7, "LVL0Table1PadamtLeft": 0,
  "LVL0Table1Padunlocked": 1, "LVL0Table2PadamtLeft": 0, "LVL0Table2Padunlocked": 1, "LVL0Table3PadamtLeft": 0,
  "LVL0Table3Padunlocked": 1, "LVL0Truck1UpgradeamtLeft": 43, "LVL0Truck1UpgradecurrIdx": 1,
  "LVL0Truck1unloaded": 24, "LVL0UnloaderPadamtLeft": 0, "LVL0UnloaderPadunlocked": 1,
  "LVL0UnloaderUpgradeamtLeft": 60, "LVL0UnloaderUpgradecurrIdx": 1, "LVL0UnlockscurrIdx": 8,
  "LVL0WaiterPadamtLeft": 0, "LVL0WaiterPadunlocked": 1, "LVL0WaiterUpgradeamtLeft": 80,
  "LVL0WaiterUpgradecurrIdx": 1, "haptic": 0, "hasPlayed": 1, "levelNumber": 0, "started0": 1
},
"Level2": {
  "CoinCount": 0, "InitialCoions_1": 1, "LVL1BurgerCookerPadamtLeft": 0, "LVL1BurgerCookerPadunlocked": 1,
  "LVL1BurgerCookerUpgradeamtLeft": 39, "LVL1BurgerCookerUpgradecooked": 7,
  "LVL1BurgerCookerUpgradecurrIdx": 1, "LVL1BurgerCookerUpgraderaw": 0, "LVL1CoffeeCupMachinePadamtLeft": 0,
  "LVL1CoffeeCupMachinePadunlocked": 1, "LVL1CoffeeCupMachineUpgradeamtLeft": 50,
  "LVL1CoffeeCupMachineUpgradecurrIdx": 2, "LVL1CoffeeCupMachineUpgradefilled": 0,
  "LVL1FriesCookerPadamtLeft": 0, "LVL1FriesCookerPadunlocked": 1, "LVL1FriesCookerUpgradeamtLeft": 93,
  "LVL1FriesCookerUpgradecooked": 5, "LVL1FriesCookerUpgradecurrIdx": 2, "LVL1FriesCookerUpgraderaw": 0,
  "LVL1PizzaCookerPadamtLeft": 0, "LVL1PizzaCookerPadunlocked": 1, "LVL1PizzaCookerUpgradeamtLeft": 42,
  "LVL1PizzaCookerUpgradecooked": 12, "LVL1PizzaCookerUpgradecurrIdx": 1, "LVL1PizzaCookerUpgraderaw": 2,
  "LVL1SlushieMachinePadamtLeft": 0, "LVL1SlushieMachinePadunlocked": 1,
  "LVL1SlushieMachineUpgradeamtLeft": 50, "LVL1SlushieMachineUpgradecurrIdx": 2,
  "LVL1SlushieMachineUpgradefilled": 8, "LVL1Table1PadamtLeft": 0, "LVL1Table1Padunlocked": 1,
  "LVL1Table2PadamtLeft": 0, "LVL1Table2Padunlocked": 1, "LVL1Table3PadamtLeft": 0, "LVL1Table3Padunlocked": 1,
  "LVL1Truck1UpgradeamtLeft": 50, "LVL1Truck1UpgradecurrIdx": 1, "LVL1Truck1unloaded": 24,
  "LVL1Truck2PadamtLeft": 0, "LVL1Truck2Padunlocked": 1, "LVL1Truck2UpgradeamtLeft": 50,
  "LVL1Truck2UpgradecurrIdx": 1, "LVL1Truck2unloaded": 24, "LVL1UnloaderPadamtLeft": 0,
  "LVL1UnloaderPadunlocked": 1, "LVL1UnloaderUpgradeamtLeft": 1, "LVL1UnlockscurrIdx": 10, "haptic": 0,
  "hasPlayed": 1, "levelNumber": 1, "started1": 1
},
"Level3": {
  "CoinCount": 0, "InitialCoions_2": 1, "LVL2CoffeeCupMachinePadamtLeft": 0,
  "LVL2CoffeeCupMachinePadunlocked": 1, "LVL2CoffeeCupMachineUpgradeamtLeft": 50,
  "LVL2CoffeeCupMachineUpgradecurrIdx": 2, "LVL2CoffeeCupMachineUpgradefilled": 8,
  "LVL2DonutCookerPadamtLeft": 0, "LVL2DonutCookerPadunlocked": 1, "LVL2DonutCookerUpgradeamtLeft": 50,
  "LVL2DonutCookerUpgradecooked": 12, "LVL2DonutCookerUpgradecurrIdx": 1, "LVL2DonutCookerUpgraderaw": 7,
  "LVL2HotdogCookerPadamtLeft": 0, "LVL2HotdogCookerPadunlocked": 1, "LVL2HotdogCookerUpgradeamtLeft": 98,
  "LVL2HotdogCookerUpgradecooked": 16, "LVL2HotdogCookerUpgradecurrIdx": 2, "LVL2HotdogCookerUpgraderaw": 9,
  "LVL2PizzaCookerPadamtLeft": 0, "LVL2PizzaCookerPadunlocked": 1, "LVL2PizzaCookerUpgradeamtLeft": 95,
  "LVL2PizzaCookerUpgradecooked": 13, "LVL2PizzaCookerUpgradecurrIdx": 2, "LVL2PizzaCookerUpgraderaw": 9,
  "LVL2Table1PadamtLeft": 0, "LVL2Table1Padunlocked": 1, "LVL2Table2PadamtLeft": 0, "LVL2Table2Padunlocked": 1,
  "LVL2Table3PadamtLeft": 0, "LVL2Table3Padunlocked": 1, "LVL2Truck1UpgradeamtLeft": 1,
  "LVL2Truck1UpgradecurrIdx": 1, "LVL2Truck1unloaded": 24, "LVL2Truck2PadamtLeft": 0,
  "LVL2Truck2Padunlocked": 1, "LVL2Truck2UpgradeamtLeft": 50, "LVL2Truck2UpgradecurrIdx": 1,
  "LVL2Truck2unloaded": 24, "LVL2UnloaderPadamtLeft": 0, "LVL2UnloaderPadunlocked": 1,
  "LVL2UnloaderUpgradeamtLeft": 64, "LVL2UnloaderUpgradecurrIdx": 1, "LVL2UnlockscurrIdx": 9, "haptic": 0,
  "hasPlayed": 1, "levelNumber": 2, "started2": 1
}
}
)";

class SavedProgressTest : public ShippedFixture {
 protected:
  // Searches inactive objects too, so a pad that did not come back visible is still found and
  // fails on its value, not on its absence. Null when no object has the name.
  template <class T>
  T* Named(const std::string& name) const {
    for (T* c : world->FindObjectsOfType<T>(true))
      if (c->gameObject().name == name) return c;
    return nullptr;
  }
  // The station of `T` on the form its upgrade pad shows.
  template <class T>
  T* Shown(const std::string& upgrade) const {
    // An upgrade pad holds a station for each of several forms, and only the one in view carries
    // the restored items. The search takes in all the forms and then keeps the first station that
    // is active up to the root. Null if the pad is missing or shows no such station.
    Upgradable* up = Named<Upgradable>(upgrade);
    if (!up) return nullptr;
    for (T* c : up->GetComponentsInChildren<T>(true))
      if (c->gameObject().activeInHierarchy()) return c;
    return nullptr;
  }
  // A missing pile gives -1 and not 0, because the saves hold zeros: the coffee machine of Level2
  // has 0 filled, and an absent pile must not pass for an empty one.
  static int CountOf(const Ref<Stack>& pile) { return pile ? pile->Count() : -1; }
};

// Splits a key into object name and suffix: BurgerCookerUpgradecooked with Upgradecooked leaves
// BurgerCooker. `name` is written only on success, so a failed try leaves nothing behind for the
// next one.
bool Cut(const std::string& key, const std::string& suffix, std::string& name) {
  // The size is tested first because the subtraction is unsigned and would wrap around for a key
  // shorter than the suffix. A key that equals the suffix is refused as well, as no name would be
  // left.
  if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  name = key.substr(0, key.size() - suffix.size());
  return true;
}

TEST_F(SavedProgressTest, EveryUnlockUpgradeAndPileOfAnOlderSaveComesBack) {
  const nlohmann::json saves = nlohmann::json::parse(kSaved);
  for (const ShippedLevel& want : ShippedLevels()) {
    SCOPED_TRACE(want.name);
    FreshInstall();
    // `at` throws for a level that has no entry in the saves, so a shipped level added later fails
    // here and is not passed over.
    const nlohmann::json& saved = saves.at(want.name);
    // Has to happen before the scene loads, since the objects read their keys as they start.
    // levelNumber is among the values, so the scene opens the level that this save belongs to.
    for (auto it = saved.begin(); it != saved.end(); ++it) Prefs::SetInt(it.key(), it.value().get<int>());
    LoadScene("SampleScene");
    RunFrames(10);  // each restored pad shows the next of its row, which restores in turn

    const std::string prefix = "LVL" + std::to_string(want.number);
    int checked = 0;
    for (auto it = saved.begin(); it != saved.end(); ++it) {
      const std::string& key = it.key();
      // Asks for the prefix at position 0 only. It drops the values that belong to no object, such
      // as CoinCount or started0.
      if (key.rfind(prefix, 0) != 0) continue;
      const std::string rest = key.substr(prefix.size());
      const int value = it.value().get<int>();
      std::string name;
      SCOPED_TRACE(key);
      // The suffix decides what is checked. Here the name keeps its Pad ending, as in Table1Pad,
      // and the value needs no comparing, since each such key in the saves holds 1.
      if (Cut(rest, "unlocked", name)) {
        UnlockArea* pad = Pad(name);
        ASSERT_NE(pad, nullptr);
        EXPECT_TRUE(pad->unlockedGO && pad->unlockedGO->activeInHierarchy());
      } else if (Cut(rest, "UpgradecurrIdx", name)) {
        // Upgrade was cut off with the suffix and is put back to get the pad's name. Having it in
        // the suffix also keeps UnlockscurrIdx out of this branch.
        Upgradable* up = Named<Upgradable>(name + "Upgrade");
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->currIdx, value);
      } else if (Cut(rest, "Upgradecooked", name)) {
        Cooker* cooker = Shown<Cooker>(name + "Upgrade");
        ASSERT_NE(cooker, nullptr);
        EXPECT_EQ(cooker->GetReadyItemsCount(), value);
      } else if (Cut(rest, "Upgraderaw", name)) {
        Cooker* cooker = Shown<Cooker>(name + "Upgrade");
        ASSERT_NE(cooker, nullptr);
        // An item may have left the raw pile for the belt during the ten frames, so everything not
        // yet ready is counted. For the burger cooker of Level1 that is 27 in all less 13 ready,
        // which gives the 14 saved.
        EXPECT_EQ(cooker->GetTotalItemsCount() - cooker->GetReadyItemsCount(), value) << "in the pile or on the belt";
      } else if (Cut(rest, "Upgradefilled", name)) {
        DrinkMachine* machine = Shown<DrinkMachine>(name + "Upgrade");
        ASSERT_NE(machine, nullptr);
        // Compared exactly, unlike the truck below: the count must be the one saved, zero
        // included.
        EXPECT_EQ(CountOf(machine->filledStack), value);
      } else if (Cut(rest, "unloaded", name)) {
        Truck* truck = nullptr;
        // Only active objects are searched here, so a truck of the same name on a hidden form is
        // not taken for the one in use.
        for (Truck* t : world->FindObjectsOfType<Truck>(false))
          if (t->gameObject().name == name) truck = t;
        ASSERT_NE(truck, nullptr);
        EXPECT_GE(CountOf(truck->unloadedRawStack), value) << "the truck may have unloaded more since";
      } else {
        // Leaves before the counter, so these keys do not add to the number of things checked.
        continue;  // what remains to pay, and the row's place: read by the pads checked above
      }
      ++checked;
    }
    // Keeps the test from passing without having checked anything, as it would if the prefix no
    // longer matched the keys. Level1 alone gives 20 checks: 8 unlocks, 6 upgrades and 6 piles.
    EXPECT_GT(checked, 10) << "the save holds progress";
  }
}

}  // namespace
}  // namespace bistro::testing
