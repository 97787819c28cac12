/*
 * Builds small level roots in code, lets the level's creation step read them, and checks what the
 * level then reports. Bare fake components stand in for tables, stations, trucks and pads, so a
 * test can tell by pointer which object came back. MakeLevel keeps the root inactive while a test
 * fills in the fields, and switching it on is what runs the creation step. Anything the level
 * settles later, such as the starting coins, is checked by running frames after that. The saved
 * values and Level::CurrentLevel are shared by the levels of one test, so the order in which
 * levels are made and destroyed counts.
 */
#include "game/levels/level.h"

#include "engine/core/component_impl.h"
#include "game/economy/coin_group_link.h"
#include "levels_fixture.h"

namespace bistro::testing {
namespace {

// Declares and registers a component that only carries interfaces. Each base is passed with its
// own `public`, so one fake can be both a cooker and a waiter pickup. The body overrides no
// interface method, so the macro fits only interfaces that leave none pure virtual; the others are
// written out by hand below.
#define BISTRO_FAKE(Type, ...)                  \
  class Type final : public Component, __VA_ARGS__ { \
    BISTRO_COMPONENT(Type)                      \
   public:                                      \
    template <class V>                          \
    void Fields(V&) {}                          \
  };                                            \
  BISTRO_COMPONENT_IMPL(Type)

BISTRO_FAKE(FakeTable, public ITable)
BISTRO_FAKE(FakeCooker, public ICooker, public WaiterPickup)
BISTRO_FAKE(FakeDrinkMachine, public IDrinkMachine, public WaiterPickup)
BISTRO_FAKE(FakeTruck, public ITruck)
class FakeUpgradable final : public Component, public IUpgradable {
  BISTRO_COMPONENT(FakeUpgradable)
 public:
  template <class V>
  void Fields(V&) {}
  // A fixed index will do, as the tests here only count the pads.
  int GetCurrIdx() const override { return 0; }
};
BISTRO_COMPONENT_IMPL(FakeUpgradable)

class FakeCoinGroup final : public Component, public ICoinGroup {
  BISTRO_COMPONENT(FakeCoinGroup)
 public:
  template <class V>
  void Fields(V&) {}
  // Keeps the last value it was given, so a test can tell whether the level marked the group.
  void SetIsInitialCoions(bool value) override { isInitialCoions = value; }
  bool isInitialCoions = false;
};
BISTRO_COMPONENT_IMPL(FakeCoinGroup)

class LevelTest : public LevelsFixture {
 protected:
  // A level root whose fields `configure` sets before its creation step runs.
  Level* MakeLevel(const std::function<void(Level&, GameObject&)>& configure) {
    GameObject* root = world->CreateGameObject("Level1");
    // Must come before AddComponent: on an active root the creation step would run with the fields
    // still empty.
    root->SetActive(false);
    auto* level = root->AddComponent<Level>();
    configure(*level, *root);
    root->SetActive(true);
    return level;
  }
  GameObject* Child(GameObject& parent, const std::string& name, bool active = true) {
    GameObject* g = world->CreateGameObject(name, &parent.transform());
    // The flag is set before Add attaches its component, so a component on an inactive child is
    // born inactive.
    g->SetActive(active);
    return g;
  }
  template <class T>
  T* Add(GameObject& parent, const std::string& name, bool active = true) {
    return Child(parent, name, active)->AddComponent<T>();
  }
};

// `made` is also the expected order: the four tables, then the drive-thru, five in all. The VIP
// table is left out of it, so finding it in the list would break the size check.
TEST_F(LevelTest, ITablesAreTheTablesThenTheDriveThrusWithoutTheVipTable) {
  std::vector<FakeTable*> made;
  Level* level = MakeLevel([&](Level& l, GameObject& root) {
    for (int i = 0; i < 4; ++i) {
      made.push_back(Add<FakeTable>(root, "Table" + std::to_string(i)));
      l.tables.emplace_back(made.back());
    }
    made.push_back(Add<FakeTable>(root, "DriveThru"));
    l.driveThrus.emplace_back(made.back());
    l.vipTable = Add<FakeTable>(root, "VipTable");
  });
  std::vector<ITable*> all = level->GetITables();
  ASSERT_EQ(all.size(), 5u);
  // Pointers are compared, so a list with the right size but another order fails at the index
  // printed.
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(all[i], made[i]) << i;
  EXPECT_EQ(level->GetTables().size(), 4u);
  EXPECT_NE(level->GetVIPTable(), nullptr);
}

// The order is that of the parents in the level's list, then of the tree below each. Cooker2 sits
// under a child that is off and the drink machine is off itself, yet both are found, since a
// locked station has to be known before it is opened.
TEST_F(LevelTest, CreationCollectsStationsUnderTheirParentsInactiveOnesIncluded) {
  FakeCooker *c1 = nullptr, *c2 = nullptr, *c3 = nullptr;
  FakeDrinkMachine* d1 = nullptr;
  Level* level = MakeLevel([&](Level& l, GameObject& root) {
    GameObject* kitchen = Child(root, "Kitchen");
    c1 = Add<FakeCooker>(*kitchen, "Cooker1");
    GameObject* locked = Child(*kitchen, "Locked", false);
    c2 = Add<FakeCooker>(*locked, "Cooker2");
    GameObject* back = Child(root, "Back");
    c3 = Add<FakeCooker>(*back, "Cooker3");
    GameObject* bar = Child(root, "Bar");
    d1 = Add<FakeDrinkMachine>(*bar, "Slushie", false);
    Add<FakeCooker>(root, "Stray");  // under no cooker parent
    l.cookerParents = {Ref<GameObject>(kitchen), Ref<GameObject>(back)};
    l.drinkMachinesParents = {Ref<GameObject>(bar)};
  });
  ASSERT_EQ(level->GetCookers().size(), 3u);
  EXPECT_EQ(level->GetCookers()[0].Get(), c1);
  EXPECT_EQ(level->GetCookers()[1].Get(), c2);
  EXPECT_EQ(level->GetCookers()[2].Get(), c3);
  ASSERT_EQ(level->GetDrinkMachines().size(), 1u);
  std::vector<WaiterPickup*> pickups = level->GetWaiterPickups();
  ASSERT_EQ(pickups.size(), 4u);
  // A fake cooker has several bases and the pickup one may have its own address, so the cast picks
  // the part to compare. Cookers come first, which puts the single drink machine at index 3, after
  // the three cookers.
  EXPECT_EQ(pickups[0], static_cast<WaiterPickup*>(c1));
  EXPECT_EQ(pickups[3], static_cast<WaiterPickup*>(d1));
}

TEST_F(LevelTest, TheNewestLevelIsTheCurrentOne) {
  Level* first = MakeLevel([](Level&, GameObject&) {});
  EXPECT_EQ(Level::CurrentLevel.Get(), first);
  Level* second = MakeLevel([](Level&, GameObject&) {});
  EXPECT_EQ(Level::CurrentLevel.Get(), second);
  world->DestroyImmediate(&second->gameObject());
  // Destroying the current level leaves none current; there is no falling back to the first,
  // though it still stands.
  EXPECT_FALSE(Level::CurrentLevel);
}

// A row is shown when the coins were not collected and the cooker or the table is off. In the last
// row the cooker is on below a parent that is off: it counts as open, so with the table open too
// the coins stay hidden.
TEST_F(LevelTest, StartingCoinsShowOnlyWhileNoCookerOrNoTableIsOpenAndNeverCollected) {
  struct Case {
    bool cookerOn;
    bool cookerParentOn;  // a cooker counts by its own flag, whatever its parents
    bool tableOn;
    bool collected;
    bool shown;
  } cases[] = {
      {true, true, true, false, false},  // both open: no coins, even never collected
      {false, true, true, false, true},
      {true, true, false, false, true},
      {false, true, false, false, true},
      {false, true, true, true, false},  // already collected on this level
      {true, false, true, false, false},
  };
  Prefs::SetInt("levelNumber", 2);
  for (const Case& c : cases) {
    // The key ends in the saved level number, here 2. It is written for both outcomes because the
    // store outlives a pass of the loop, and a 1 left by the fifth row would otherwise decide the
    // sixth.
    Prefs::SetInt("InitialCoions_2", c.collected ? 1 : 0);
    FakeCoinGroup* group = nullptr;
    Level* level = MakeLevel([&](Level& l, GameObject& root) {
      GameObject* kitchen = Child(root, "Kitchen", c.cookerParentOn);
      Add<FakeCooker>(*kitchen, "Cooker", c.cookerOn);
      l.cookerParents = {Ref<GameObject>(kitchen)};
      l.tables = {Ref<ITable>(Add<FakeTable>(root, "Table", c.tableOn))};
      GameObject* coins = Child(root, "StartCoins");
      group = coins->AddComponent<FakeCoinGroup>();
      l.startCoins = coins;
    });
    GameObject* coins = level->startCoins.Get();
    EXPECT_FALSE(coins->activeSelf()) << "hidden at creation";
    // After two frames the coins must still be hidden in every row; the third frame brings the
    // decision.
    RunFrames(2);
    EXPECT_FALSE(coins->activeSelf()) << "decided two frames after the first";
    RunFrames(1);
    EXPECT_EQ(coins->activeSelf(), c.shown) << c.cookerOn << c.cookerParentOn << c.tableOn << c.collected;
    // The group is marked as the initial one exactly when it is shown; hidden coins leave the flag
    // false.
    EXPECT_EQ(group->isInitialCoions, c.shown);
    // Removes this row's level before the next row builds its own.
    world->DestroyImmediate(&level->gameObject());
  }
}

TEST_F(LevelTest, ALevelWithoutStartingCoinsDecidesNothing) {
  Level* level = MakeLevel([](Level&, GameObject&) {});
  RunFrames(3);
  // Called by hand as well, so the empty reference is met directly and not only through the
  // frames.
  level->SetupCoins();
  EXPECT_FALSE(level->startCoins);
}

// With generatedLevel set, creation neither collects stations nor touches the coins.
// SetupForLevelGen does both at once, and the wait of three frames before the coins are decided
// starts from that call.
TEST_F(LevelTest, AGeneratedLevelWaitsForTheGeneratorToSetItUp) {
  GameObject* coins = nullptr;
  Level* level = MakeLevel([&](Level& l, GameObject& root) {
    l.generatedLevel = true;
    GameObject* kitchen = Child(root, "Kitchen");
    Add<FakeCooker>(*kitchen, "Cooker", false);
    l.cookerParents = {Ref<GameObject>(kitchen)};
    coins = Child(root, "StartCoins");
    l.startCoins = coins;
  });
  // One frame more than an ordinary level needs to decide its coins, so nothing is merely late.
  RunFrames(4);
  EXPECT_TRUE(level->GetCookers().empty());
  EXPECT_TRUE(coins->activeSelf()) << "untouched until the generator calls";
  level->SetupForLevelGen();
  EXPECT_EQ(level->GetCookers().size(), 1u);
  EXPECT_FALSE(coins->activeSelf());
  RunFrames(3);
  EXPECT_TRUE(coins->activeSelf()) << "no open cooker and no table";
}

// A table counts only if it and everything above it is on. T2 is on but sits under a parent that
// is off, and T3 is off itself, which leaves T1 and T4. This differs from the cookers of the
// starting coins, which count by their own flag.
TEST_F(LevelTest, ActiveTablesAreTheUnlockedOnes) {
  Level* level = MakeLevel([&](Level& l, GameObject& root) {
    GameObject* locked = Child(root, "Locked", false);
    l.tables = {Ref<ITable>(Add<FakeTable>(root, "T1")), Ref<ITable>(Add<FakeTable>(*locked, "T2")),
                Ref<ITable>(Add<FakeTable>(root, "T3", false)), Ref<ITable>(Add<FakeTable>(root, "T4"))};
  });
  EXPECT_EQ(level->GetNumActiveTables(), 2);
}

TEST_F(LevelTest, TheVipAreaFollowsTheVipSwitch) {
  GameObject* area = nullptr;
  MakeLevel([&](Level& l, GameObject& root) {
    // Starts in the opposite state to the switch, so the check passes only if the level really
    // sets the area, whichever way the switch stands.
    area = Child(root, "VipArea", !ABTestManager::TestingVIP);
    l.vipArea = area;
  });
  RunFrames(1);
  EXPECT_EQ(area->activeSelf(), ABTestManager::TestingVIP);
}

TEST_F(LevelTest, UpgradablesAreTheActiveOnesTrucksAllOfTheLevel) {
  Level* level = MakeLevel([&](Level&, GameObject& root) {
    Add<FakeUpgradable>(root, "Pad1");
    Add<FakeUpgradable>(root, "Pad2", false);
    Add<FakeTruck>(root, "Truck1");
    Add<FakeTruck>(root, "Truck2", false);
  });
  // Has no parent in the level, yet it is counted: Pad1 and this one make two, while Pad2 is off
  // and left out.
  world->CreateGameObject("Outside")->AddComponent<FakeUpgradable>();
  EXPECT_EQ(level->GetUpgradables().size(), 2u) << "every active pad of the scene";
  // Trucks are not collected at creation. The list stays empty until SetTrucks, which then takes
  // the inactive truck too.
  EXPECT_TRUE(level->GetTrucks().empty());
  level->SetTrucks();
  EXPECT_EQ(level->GetTrucks().size(), 2u);
}

TEST_F(LevelTest, TheBoardIsOptional) {
  Level* bare = MakeLevel([](Level&, GameObject&) {});
  bare->SetLevelText("第2关");  // no board: nothing happens
  ui::Text* board = nullptr;
  Level* named = MakeLevel([&](Level& l, GameObject& root) {
    board = Add<ui::Text>(root, "Board");
    l.levelText = board;
  });
  named->SetLevelText("第2关");
  EXPECT_EQ(board->text, "第2关");
}

}  // namespace
}  // namespace bistro::testing
