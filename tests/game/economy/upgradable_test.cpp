/*
 * Exercises an upgrade pad through its level cap, price lists, payments, saved progress, arming,
 * cooker dishes and the refusal of bad level data. Pads are built with one cost for each level and
 * adjusted before the first frame, because that frame loads the saved state, picks the prices and
 * shows a form. Payments then go in through AddCoins or PayNext, and the results are read from the
 * pad, its price display and the Prefs keys. Those keys are the pad's save prefix followed by
 * currIdx or amtLeft, so a pad rebuilt after a restart needs the same name to find its progress.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/component_impl.h"
#include "game/economy/cost_info.h"
#include "game/economy/idle_booth_link.h"
#include "game/economy/upgrade_enabler.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"
#include "game/kitchen/unloader.h"
#include "platform/fake_publisher_sdk.h"
#include "game/staff/waiter.h"
#include "game/tutorial/tutorial_step_link.h"
#include "upgrade_fixture.h"

namespace bistro::testing {
namespace {

// Has no behaviour, because the price test only needs a component of this interface to be present
// above the pad.
class FakeIdleBooth final : public Component, public IIdleBooth {
  BISTRO_COMPONENT(FakeIdleBooth)
 public:
  template <class V>
  void Fields(V&) {}
};
BISTRO_COMPONENT_IMPL(FakeIdleBooth)

class FakeStepTutorial final : public Component, public ITutorial, public ITutorialSteps {
  BISTRO_COMPONENT(FakeStepTutorial)
 public:
  int tutIdx = 0;
  // Counted apart from tutIdx, which the test overwrites between payments.
  int nexts = 0;
  template <class V>
  void Fields(V&) {}
  int TutIdx() const override { return tutIdx; }
  void Next() override {
    ++nexts;
    ++tutIdx;
  }
};
BISTRO_COMPONENT_IMPL(FakeStepTutorial)


class UpgradableTest : public UpgradeFixture {
 protected:
  // The handler set by CatchFatal() captures this test object, so it is removed before the object
  // goes away. Clearing it is done even for tests that never set one.
  void TearDown() override {
    Resources::SetFatalHandler(nullptr);
    UpgradeFixture::TearDown();
  }
  // Messages are kept in the order they are reported, which lets a test match them to pads by
  // index.
  void CatchFatal() {
    Resources::SetFatalHandler([this](const std::string& m) { fatal.push_back(m); });
  }
  std::vector<std::string> fatal;
};

// ---- the cap

struct CapCase {
  int levelNumber;
  // Counts level 0 too, so the highest index is one less: 10 levels end at index 9.
  int levels;
  int lastIdx;  // where paying stops
};

class UpgradeCap : public UpgradableTest, public ::testing::WithParamInterface<CapCase> {};

// Pays level after level until the pad offers no more, then checks that the form, message,
// collider and text all agree on the maxed state.
TEST_P(UpgradeCap, PaysUpToTheCapThenShowsMaxed) {
  SetLevelNumber(GetParam().levelNumber);
  Upgradable* pad = Pad("CookerUpgradable", Costs(GetParam().levels));
  RunFrames(1);
  int upgrades = 0;
  while (pad->HasUpgrade() && upgrades < 100) upgrades += PayNext(*pad);
  EXPECT_EQ(pad->currIdx, GetParam().lastIdx);
  EXPECT_EQ(Shown(*pad), std::vector<int>{GetParam().lastIdx});
  EXPECT_TRUE(MessageShows(*pad, "满级"));
  EXPECT_FALSE(ColliderOn(*pad));
  // The index counts from zero and the text from one, so stopping at index 5 reads as level 6.
  EXPECT_EQ(pad->costCanvas->levelText->text, "等级" + std::to_string(GetParam().lastIdx + 1));

  // Paying a maxed pad changes nothing, saved state included.
  const int left = pad->amtLeft;
  // The default stands for an absent key, so both a changed value and a newly written key would be
  // noticed.
  const int savedLeft = Prefs::GetInt(pad->savePrefix + "amtLeft", -999);
  EXPECT_FALSE(pad->AddCoins(50, true));
  EXPECT_EQ(pad->currIdx, GetParam().lastIdx);
  EXPECT_EQ(pad->amtLeft, left);
  EXPECT_EQ(Prefs::GetInt(pad->savePrefix + "amtLeft", -999), savedLeft);
}

// Paying stops at the lower of the cap and the last index. With level number 12 and 10 levels the
// cap is 12 but the last index is 9, so it stops at 9.
INSTANTIATE_TEST_SUITE_P(Table, UpgradeCap,
                         ::testing::Values(CapCase{3, 10, 5},    // the pad's own cap of 5
                                           CapCase{0, 10, 5},    //
                                           CapCase{5, 10, 5},    // from level 5 on, the level number
                                           CapCase{7, 10, 7},    //
                                           CapCase{12, 10, 9},   // the last level stops it first
                                           CapCase{3, 3, 2}));   //

TEST_F(UpgradableTest, APadsOwnCapHoldsOnlyBelowLevelFive) {
  // Each entry is level number, pad cap, expected result. A pad cap of 8 holds at level 4 but
  // gives way to 5 at level 5, and at level 9 a pad cap of 2 is raised to 9.
  for (auto [level, own, cap] : {std::tuple{2, 3, 3}, {4, 8, 8}, {5, 8, 5}, {9, 2, 9}})
    EXPECT_EQ(Upgradable::CapForLevel(level, own), cap) << "level " << level << ", pad cap " << own;
}

// ---- prices

enum class Station { None, Cooker, Unloader, Waiter, Truck, Drink, IdleBooth, TruckAndDrink };

struct UpgradePriceCase {
  Station station;
  std::vector<int> expected;  // for 12 levels
};

class UpgradePrices : public UpgradableTest, public ::testing::WithParamInterface<UpgradePriceCase> {
 protected:
  // A dormant station object under the pad's first form (it never wakes).
  template <class T>
  void Dormant(Upgradable* pad) {
    // The object is switched off before the component is added. In the other order the station
    // would wake up and start working, when only its type is wanted.
    GameObject* g = world->CreateGameObject("Station", &Form(*pad, 0)->transform());
    g->SetActive(false);
    g->AddComponent<T>();
  }
};

TEST_P(UpgradePrices, TheStationUnderThePadPicksTheList) {
  // Stays null except for the idle booth, which is recognized from an object above the pad, while
  // the other stations sit under its first form.
  Transform* parent = nullptr;
  if (GetParam().station == Station::IdleBooth) {
    GameObject* booth = world->CreateGameObject("Booth");
    booth->AddComponent<FakeIdleBooth>();
    parent = &booth->transform();
  }
  std::vector<int> scene(12);
  // Each level gets a different scene cost, so the None case can tell that every price stayed in
  // its place.
  for (int i = 0; i < 12; ++i) scene[static_cast<size_t>(i)] = 1000 + i;
  Upgradable* pad = Pad("Pad", scene, parent);
  switch (GetParam().station) {
    case Station::Cooker: Dormant<Cooker>(pad); break;
    case Station::Unloader: Dormant<Unloader>(pad); break;
    case Station::Waiter: Dormant<Waiter>(pad); break;
    case Station::Truck: Dormant<Truck>(pad); break;
    case Station::Drink: Dormant<DrinkMachine>(pad); break;
    // The drink machine is added first on purpose: the truck prices still have to win, so the
    // order of adding can't be what decides.
    case Station::TruckAndDrink:
      Dormant<DrinkMachine>(pad);
      Dormant<Truck>(pad);
      break;
    default: break;
  }
  // The prices are chosen in this frame, so the station has to be in place under the pad by now.
  RunFrames(1);
  std::vector<int> costs;
  for (const Ref<UpgradeLevel>& l : pad->upgradeLevels) costs.push_back(l->cost);
  EXPECT_EQ(costs, GetParam().expected);
  // Index 0 is the form the pad starts with, so the first amount asked is entry 1, for example 20
  // for a cooker.
  EXPECT_EQ(pad->amtLeft, GetParam().expected[1]) << "the first payment is for level 1";
  EXPECT_EQ(CostShown(*pad), std::to_string(GetParam().expected[1]));
}

// Repeats the last price for the two levels beyond the list, the same way the cooker row goes from
// its tenth price, 500, to 500 and 500.
std::vector<int> Stretched(const CostInfo::Prices& p) {
  std::vector<int> out(p.begin(), p.end());
  out.push_back(p.back());
  out.push_back(p.back());
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpgradePrices,
    ::testing::Values(
        UpgradePriceCase{Station::Cooker, {0, 20, 50, 100, 150, 200, 270, 350, 420, 500, 500, 500}},
        UpgradePriceCase{Station::Unloader, Stretched(CostInfo::unloaderUpgradePrices)},
        UpgradePriceCase{Station::Waiter, Stretched(CostInfo::waiterUpgradePrices)},
        UpgradePriceCase{Station::Truck, Stretched(CostInfo::truckUpgradePrices)},
        UpgradePriceCase{Station::Drink, {0, 15, 30, 50, 70, 95, 120, 150, 180, 220, 220, 220}},
        UpgradePriceCase{Station::IdleBooth, Stretched(CostInfo::idleBoothUpgrade)},
        UpgradePriceCase{Station::TruckAndDrink, Stretched(CostInfo::truckUpgradePrices)},  // the truck comes first
        UpgradePriceCase{Station::None, {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011}}));

// An empty list has no last price to repeat, so SetCosts() has to leave the levels alone, and
// index 2 still costs 7.
TEST_F(UpgradableTest, AnEmptyPriceListKeepsTheSceneCosts) {
  Upgradable* pad = Pad("Pad", {5, 6, 7});
  pad->SetCosts({});
  EXPECT_EQ(pad->upgradeLevels[2]->cost, 7);
}

// ---- payments and restarts

TEST_F(UpgradableTest, ANegativeSavedRemainderIsNotUsedThePadAsksTheNextPrice) {
  // A remainder below zero can really be stored, since overpaying the last level leaves one. At
  // index 1 the pad ignores the -7 and asks for level 2, which costs 80.
  Prefs::SetInt("LVL3DrinkUpgradablecurrIdx", 1);
  Prefs::SetInt("LVL3DrinkUpgradableamtLeft", -7);
  Upgradable* pad = Pad("DrinkUpgradable", {0, 50, 80, 120});
  RunFrames(1);
  EXPECT_EQ(pad->currIdx, 1);
  EXPECT_EQ(pad->amtLeft, 80);
  EXPECT_EQ(CostShown(*pad), "80");
}

TEST_F(UpgradableTest, APartPaymentSurvivesARestartAndFinishingSavesTheNextCost) {
  Upgradable* pad = Pad("DrinkUpgradable", {0, 50, 80, 120});
  RunFrames(1);
  EXPECT_EQ(pad->savePrefix, "LVL3DrinkUpgradable");
  // AddCoins() returns true only when the payment completes the upgrade. Here 50 - 30 leaves 20,
  // which is saved at once.
  EXPECT_FALSE(pad->AddCoins(30, true));
  EXPECT_EQ(CostShown(*pad), "20");
  EXPECT_EQ(Prefs::GetInt("LVL3DrinkUpgradableamtLeft", -1), 20);

  Restart();
  // The name has to be the same as before the restart, as the save keys are built from it.
  pad = Pad("DrinkUpgradable", {0, 50, 80, 120});
  RunFrames(1);
  EXPECT_EQ(pad->amtLeft, 20);
  EXPECT_EQ(CostShown(*pad), "20");
  EXPECT_EQ(Shown(*pad), std::vector<int>{0});

  EXPECT_TRUE(pad->AddCoins(20, true));
  EXPECT_EQ(pad->currIdx, 1);
  EXPECT_EQ(Shown(*pad), std::vector<int>{1}) << "the old form hides, the new one shows";
  EXPECT_EQ(CostShown(*pad), "80");
  EXPECT_EQ(pad->costCanvas->levelText->text, "等级2");
  // Completing a level stores the next level's price, not the 0 that was left, so a restart asks
  // for 80 straight away.
  EXPECT_EQ(Prefs::GetInt("LVL3DrinkUpgradableamtLeft", -1), 80);
  EXPECT_EQ(Prefs::GetInt("LVL3DrinkUpgradablecurrIdx", -1), 1);

  Restart();
  pad = Pad("DrinkUpgradable", {0, 50, 80, 120});
  RunFrames(1);
  EXPECT_EQ(pad->currIdx, 1);
  EXPECT_EQ(pad->amtLeft, 80);
  EXPECT_EQ(Shown(*pad), std::vector<int>{1});
}

// Overpaying by 10 gives 50 - 60 = -10, and with no further level there is no new price to replace
// it.
TEST_F(UpgradableTest, TheFinalPaymentSavesTheRemainderAndTheLastLevelKeepsIt) {
  Upgradable* pad = Pad("Pad", {0, 50});
  RunFrames(1);
  EXPECT_TRUE(pad->AddCoins(60, true));
  EXPECT_EQ(pad->amtLeft, -10) << "no next level: the remainder stays";
  EXPECT_EQ(Prefs::GetInt("LVL3PadamtLeft", 0), -10);

  // Only the remainder is deleted. The saved index stays, so the pad comes back at its last level
  // and has to manage without a stored amount.
  Prefs::DeleteKey("LVL3PadamtLeft");
  Restart();
  pad = Pad("Pad", {0, 50});
  RunFrames(1);
  EXPECT_EQ(pad->amtLeft, 0) << "at the last level with nothing stored";
  EXPECT_TRUE(MessageShows(*pad, "满级"));
  EXPECT_FALSE(pad->IsArmed()) << "a maxed pad takes nothing";
}

// A free upgrade writes both keys itself, though no coin was paid, and leaves the upgrade count at
// 0.
TEST_F(UpgradableTest, ABoosterUpgradeSavesTheIndexAndTheNextPriceAndIsNotCounted) {
  Upgradable* pad = Pad("Pad", {0, 50, 80, 120});
  RunFrames(1);
  pad->Upgrade(true);
  EXPECT_EQ(Prefs::GetInt("LVL3PadcurrIdx", -1), 1);
  EXPECT_EQ(Prefs::GetInt("LVL3PadamtLeft", -1), 80);
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 0);
  Restart();
  pad = Pad("Pad", {0, 50, 80, 120});
  RunFrames(1);
  EXPECT_EQ(pad->amtLeft, 80) << "nothing ever paid: the next level's full cost";

  // A part payment toward the level given for free does not carry over to the next one.
  EXPECT_FALSE(pad->AddCoins(30, true));
  // The part payment left 50 of the 80. The free upgrade drops that amount, and the pad asks the
  // full 120 for level 3.
  pad->Upgrade(true);
  EXPECT_EQ(pad->amtLeft, 120);
  Restart();
  pad = Pad("Pad", {0, 50, 80, 120});
  RunFrames(1);
  EXPECT_EQ(pad->currIdx, 2);
  EXPECT_EQ(pad->amtLeft, 120);
}

TEST_F(UpgradableTest, OnlyCoinPaidUpgradesCountAndEveryUpgradeAsksForAnInterstitial) {
  FakePublisherSdk ads;
  Publisher::Use(&ads);
  Upgradable* pad = Pad("Pad", Costs(6));
  RunFrames(1);
  EXPECT_TRUE(PayNext(*pad));
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 1);
  // The false argument marks a payment not made in coins: the level is completed as usual but the
  // count stays at 1.
  EXPECT_TRUE(pad->AddCoins(pad->GetAmountLeft(), false)) << "a rewarded video paid it";
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 1);
  // Unhooked before the local object it points to goes out of scope.
  Publisher::Use(nullptr);
  EXPECT_EQ(ads.interstitials, (std::vector<std::string>{"upgradable", "upgradable"}));
  EXPECT_EQ(ads.interstitialIgnores, (std::vector<bool>{false, false})) << "with conditions applied";
}

TEST_F(UpgradableTest, TheTutorialMovesOnOnlyFromItsUpgradeStep) {
  auto* tutorial = world->CreateGameObject("Tutorial")->AddComponent<FakeStepTutorial>();
  // Set before the payments, because the pad reaches the tutorial through this shared pointer.
  ITutorial::Instance = tutorial;
  Upgradable* pad = Pad("Pad", Costs(6));
  RunFrames(1);
  tutorial->tutIdx = 8;
  PayNext(*pad);
  EXPECT_EQ(tutorial->nexts, 0);
  // Only step 9 responds: the payment at step 8 left the call count at 0, and this one moves the
  // tutorial to 10.
  tutorial->tutIdx = 9;
  PayNext(*pad);
  EXPECT_EQ(tutorial->nexts, 1);
  EXPECT_EQ(tutorial->tutIdx, 10);
}

// ---- the saved keys

TEST_F(UpgradableTest, SavedIndexAndRemainderAreRestored) {
  Prefs::SetInt("LVL3PadcurrIdx", 2);
  Prefs::SetInt("LVL3PadamtLeft", 7);
  Upgradable* pad = Pad("Pad", Costs(5));
  RunFrames(1);
  EXPECT_EQ(pad->currIdx, 2);
  EXPECT_EQ(pad->GetCurrIdx(), 2);
  // Both getters return the zero-based index, 2, while the display below shows 3.
  EXPECT_EQ(pad->GetUpgradeNum(), 2);
  EXPECT_EQ(pad->amtLeft, 7);
  EXPECT_EQ(Shown(*pad), std::vector<int>{2});
  EXPECT_EQ(pad->GetCurrent(), pad->upgradeLevels[2].Get());
  EXPECT_EQ(CostShown(*pad), "7");
  EXPECT_EQ(pad->costCanvas->levelText->text, "等级3");
}

struct StoredIndexCase {
  int stored;
  int shown;
  // Whether the pad still offers an upgrade, which also decides whether its collider is on.
  bool payable;
};

class OutOfRangeIndex : public UpgradableTest, public ::testing::WithParamInterface<StoredIndexCase> {};

TEST_P(OutOfRangeIndex, AStoredIndexOutsideTheLevelsNeverReadsPastThem) {
  // With four levels the valid indices are 0 to 3, so 4 is the first one past the end.
  Prefs::SetInt("LVL3PadcurrIdx", GetParam().stored);
  Upgradable* pad = Pad("Pad", {0, 10, 20, 30});
  RunFrames(1);
  EXPECT_EQ(Shown(*pad), std::vector<int>{GetParam().shown});
  EXPECT_EQ(pad->GetCurrent(), pad->upgradeLevels[static_cast<size_t>(GetParam().shown)].Get());
  EXPECT_EQ(pad->HasUpgrade(), GetParam().payable);
  EXPECT_EQ(ColliderOn(*pad), GetParam().payable);
  if (GetParam().payable) {
    // An index read as 0 leaves level 1 to be paid for, which costs 10.
    EXPECT_EQ(pad->amtLeft, 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OutOfRangeIndex,
                         ::testing::Values(StoredIndexCase{99, 3, false}, StoredIndexCase{4, 3, false},
                                           StoredIndexCase{-5, 0, true}));  // a corrupt negative index reads as 0

TEST_F(UpgradableTest, ShowDebugTurnsAStoredZeroIntoOne) {
  // Only a stored 0 is changed, and only with showDebug on: 0 loads as 1, while 5 stays 5.
  for (auto [debug, stored, loaded] : {std::tuple{true, 0, 1}, {false, 0, 0}, {true, 5, 5}}) {
    Prefs::SetInt("LVL3PadamtLeft", stored);
    Upgradable* pad = Pad("Pad", Costs(4));
    pad->showDebug = debug;
    RunFrames(1);
    EXPECT_EQ(pad->amtLeft, loaded) << "showDebug " << debug << ", stored " << stored;
    // The pads of all three passes share one name and one set of keys, so the old pad is destroyed
    // and given a frame to go before the next is built.
    world->Destroy(&pad->gameObject());
    RunFrames(1);
  }
}

TEST_F(UpgradableTest, TheIdleBoothPrefixIsTheSameOnEveryLevel) {
  for (int level : {2, 6}) {
    SetLevelNumber(level);
    Upgradable* pad = Pad("IdleBoothUpgradable", Costs(6));
    // Has to come before the first frame, when the pad loads its progress under the prefix.
    pad->SetCustomSavePrefix("IdleBooth");
    RunFrames(1);
    // The pass on level 2 ends at index 1, so the pass on level 6 begins there and ends at 2. With
    // the usual prefix it would begin at 0.
    EXPECT_EQ(pad->currIdx, level == 2 ? 0 : 1) << "level " << level << " continues where the booth was";
    EXPECT_FALSE(pad->AddCoins(10, true));
    PayNext(*pad);
    world->Destroy(&pad->gameObject());
    RunFrames(1);
  }
  EXPECT_EQ(Prefs::GetInt("IdleBoothcurrIdx", -1), 2);
  EXPECT_EQ(Prefs::GetInt("IdleBoothamtLeft", -1), 50);
  EXPECT_FALSE(Prefs::HasKey("LVL6IdleBoothUpgradablecurrIdx"));
}

TEST_F(UpgradableTest, ClearDeletesBothKeys) {
  Upgradable* pad = Pad("Pad", Costs(4));
  RunFrames(1);
  pad->AddCoins(10, true);
  PayNext(*pad);
  // Makes sure there was a key to delete, or the checks after Clear() would prove nothing.
  ASSERT_TRUE(Prefs::HasKey("LVL3PadcurrIdx"));
  pad->Clear();
  EXPECT_FALSE(Prefs::HasKey("LVL3PadcurrIdx"));
  EXPECT_FALSE(Prefs::HasKey("LVL3PadamtLeft"));
}

// ---- arming and the re-entry guard

TEST_F(UpgradableTest, TheCharacterIsRefusedForASecondAfterEnablingOrUpgrading) {
  Upgradable* pad = Pad("Pad", Costs(4));
  RunFrames(1);
  EXPECT_FALSE(pad->CanTrigger()) << "just enabled";
  // The two waits fall on either side of the one-second guard: 0.9 s is still refused, and 0.9 +
  // 0.2 = 1.1 s is accepted.
  RunSeconds(0.9f);
  EXPECT_FALSE(pad->CanTrigger());
  RunSeconds(0.2f);
  EXPECT_TRUE(pad->CanTrigger());
  PayNext(*pad);
  EXPECT_FALSE(pad->CanTrigger()) << "just upgraded";
  RunSeconds(1.1f);
  EXPECT_TRUE(pad->CanTrigger());
  pad->gameObject().SetActive(false);
  // Two seconds is longer than the guard, yet the pad still refuses afterwards, so the second is
  // counted from enabling and not from the last upgrade.
  RunSeconds(2);
  pad->gameObject().SetActive(true);
  EXPECT_FALSE(pad->CanTrigger()) << "enabled again";
}

TEST_F(UpgradableTest, ADisarmedPadHidesItsPriceUntilItsEnablerAppears) {
  Upgradable* pad = Pad("Pad", {0, 40, 60});
  // Set before the first frame, so the pad starts out disarmed.
  pad->canUpgrade = false;
  GameObject* holder = world->CreateGameObject("Unlocked");
  // The holder is switched off before the enabler is added, which keeps the enabler from arming
  // the pad until the test shows it.
  holder->SetActive(false);
  holder->AddComponent<UpgradeEnabler>()->upgradable = pad;
  RunFrames(1);
  EXPECT_FALSE(ColliderOn(*pad));
  EXPECT_FALSE(pad->IsArmed());
  EXPECT_EQ(pad->costCanvas->levelText->text, "等级1");
  EXPECT_FALSE(pad->costCanvas->costText->gameObject().activeSelf());

  // No frame runs after this line, so the collider, price and armed state all have to change
  // during the activation itself.
  holder->SetActive(true);
  EXPECT_TRUE(pad->canUpgrade);
  EXPECT_TRUE(ColliderOn(*pad));
  EXPECT_TRUE(pad->costCanvas->costText->gameObject().activeSelf());
  EXPECT_EQ(CostShown(*pad), "40");
  EXPECT_TRUE(pad->IsArmed());

  pad->SetCanUpgrade(false);
  EXPECT_FALSE(ColliderOn(*pad));
  EXPECT_FALSE(pad->IsArmed());
}

TEST_F(UpgradableTest, EnteringAndLeavingLightTheRing) {
  Upgradable* pad = Pad("Pad", Costs(3));
  // The ring is wired before the first frame, and its alpha is then read right after each call,
  // with no frame between.
  auto* ring = world->CreateGameObject("Ring", &pad->costCanvas->transform())->AddComponent<ui::Image>();
  pad->costCanvas->ring = ring;
  RunFrames(1);
  pad->EnterArea();
  EXPECT_FLOAT_EQ(ring->color.a, CostCanvas::kRingEnterAlpha);
  pad->LeaveArea();
  EXPECT_FLOAT_EQ(ring->color.a, CostCanvas::kRingLeaveAlpha);
  EXPECT_TRUE(pad->HasVideoUnlock());
}

// ---- cooked-item assignment

TEST_F(UpgradableTest, TheFirstMatchingCookerDataSetsEveryCookersDish) {
  GameObject* pizza = world->CreateTemplate("PizzaCooked");
  GameObject* burger = world->CreateTemplate("BurgerCooked");
  Upgradable* pad = Pad("Kitchen_BurgerCooker", Costs(3));
  // The pad's name contains both Burger and Cooker, so list order decides: Pizza doesn't match,
  // Burger does, and the Cooker entry is never used.
  pad->cookerDatas = {{"Pizza", pizza}, {"Burger", burger}, {"Cooker", pizza}};
  std::vector<Cooker*> cookers;
  for (int i = 0; i < 3; ++i) {
    GameObject* g = world->CreateGameObject("Cooker", &Form(*pad, i)->transform());
    g->SetActive(false);
    cookers.push_back(g->AddComponent<Cooker>());
  }
  RunFrames(1);
  for (Cooker* c : cookers) EXPECT_EQ(c->cookedItemPrefab.Get(), burger) << "inactive cookers too";

  GameObject* old = world->CreateTemplate("Old");
  Upgradable* other = Pad("Drinks", Costs(2));
  // Pizza does not occur in the name Drinks, so there is no match and the cooker keeps its dish.
  other->cookerDatas = {{"Pizza", pizza}};
  GameObject* g = world->CreateGameObject("Cooker", &Form(*other, 0)->transform());
  g->SetActive(false);
  Cooker* untouched = g->AddComponent<Cooker>();
  untouched->cookedItemPrefab = old;
  RunFrames(1);
  EXPECT_EQ(untouched->cookedItemPrefab.Get(), old) << "no match leaves the cookers as they are";
}

TEST_F(UpgradableTest, LevelFilesGiveCookerDataAsTwoListsOfEqualLength) {
  ExpectError("cookerDataNames has 2 entries but cookerDataObjs has 1");
  CatchFatal();
  GameObject* burger = world->CreateTemplate("BurgerCooked");
  GameObject* holder = world->CreateGameObject("Holder");
  // Keeps the pad asleep until both lists are filled, because they are joined into cookerDatas as
  // soon as it wakes.
  holder->SetActive(false);
  Upgradable* pad = Pad("BurgerPad", Costs(2), &holder->transform());
  pad->cookerDataNames = {"Burger"};
  pad->cookerDataObjs = {burger};
  holder->SetActive(true);
  ASSERT_EQ(pad->cookerDatas.size(), 1u);
  EXPECT_EQ(pad->cookerDatas[0].name, "Burger");
  EXPECT_EQ(pad->cookerDatas[0].obj.Get(), burger);
  EXPECT_TRUE(fatal.empty());

  GameObject* holder2 = world->CreateGameObject("Holder2");
  holder2->SetActive(false);
  Upgradable* broken = Pad("BrokenPad", Costs(2), &holder2->transform());
  broken->cookerDataNames = {"Burger", "Pizza"};
  broken->cookerDataObjs = {burger};
  holder2->SetActive(true);
  ASSERT_EQ(fatal.size(), 1u);
  EXPECT_NE(fatal[0].find("Holder2/BrokenPad"), std::string::npos) << fatal[0];
  EXPECT_NE(fatal[0].find("cookerDataNames"), std::string::npos) << fatal[0];
  // Unequal lengths reject the lists as a whole; even the Burger pair, which is complete, is not
  // taken over.
  EXPECT_TRUE(broken->cookerDatas.empty());
}

TEST_F(UpgradableTest, AMatchingCookerDataWithoutADishIsRefusedAndTheCookersKeepTheirs) {
  ExpectError("has no obj; the cookers keep their dishes");
  CatchFatal();
  GameObject* old = world->CreateTemplate("Old");
  Upgradable* pad = Pad("BurgerPad", Costs(2));
  // The entry matches the pad's name but has no dish. Applying it would clear the cooker's prefab,
  // so it is reported and skipped.
  pad->cookerDatas = {{"Burger", nullptr}};
  GameObject* g = world->CreateGameObject("Cooker", &Form(*pad, 0)->transform());
  g->SetActive(false);
  Cooker* c = g->AddComponent<Cooker>();
  c->cookedItemPrefab = old;
  RunFrames(1);
  EXPECT_EQ(c->cookedItemPrefab.Get(), old);
  ASSERT_EQ(fatal.size(), 1u);
  EXPECT_NE(fatal[0].find("BurgerPad: the cookerDatas entry \"Burger\" has no obj"), std::string::npos) << fatal[0];
}

// ---- broken level files

TEST_F(UpgradableTest, APadWithoutUsableLevelsIsRefusedAndStaysDisarmed) {
  ExpectError("the pad stays disarmed");
  CatchFatal();
  Upgradable* empty = Pad("EmptyPad", {});
  Upgradable* rootless = Pad("RootlessPad", {0, 10});
  rootless->upgradeLevels[1]->root = nullptr;
  Upgradable* missing = Pad("MissingPad", {0, 10});
  // Adds a null third entry, so the error names index 2, one past the two levels the pad was built
  // with.
  missing->upgradeLevels.emplace_back(nullptr);
  RunFrames(1);
  ASSERT_EQ(fatal.size(), 3u);
  // Each pad reports once, in the order the pads were created, so the messages can be checked by
  // index.
  EXPECT_NE(fatal[0].find("EmptyPad: upgradeLevels is empty"), std::string::npos) << fatal[0];
  EXPECT_NE(fatal[1].find("RootlessPad: upgradeLevels[1]"), std::string::npos) << fatal[1];
  EXPECT_NE(fatal[1].find("has no root"), std::string::npos) << fatal[1];
  EXPECT_NE(fatal[2].find("MissingPad: upgradeLevels[2] is missing"), std::string::npos) << fatal[2];
  for (Upgradable* pad : {empty, rootless, missing}) {
    EXPECT_FALSE(ColliderOn(*pad)) << pad->gameObject().name;
    EXPECT_FALSE(pad->HasUpgrade());
    // The price is 10, so this payment would complete an upgrade on a sound pad; here it is
    // refused and the index stays 0.
    EXPECT_FALSE(pad->AddCoins(10, true));
    EXPECT_EQ(pad->currIdx, 0);
  }
  // With no levels there is nothing to return, so both getters give null and do not index into the
  // empty list.
  EXPECT_EQ(empty->GetCurrent(), nullptr);
  EXPECT_EQ(empty->GetCurrentRoot(), nullptr);

  // The same check, for a level that wants to look before any pad starts.
  Upgradable* dormant = Pad("DormantPad", {0, 10});
  // No frame runs for this pad: LevelFileErrors() returns the messages without the pad starting
  // and without raising a fatal error.
  dormant->upgradeLevels[0]->root = nullptr;
  EXPECT_EQ(dormant->LevelFileErrors(),
            std::vector<std::string>{"Upgradable on DormantPad: upgradeLevels[0] (DormantPad/Level0) has no root"});
  EXPECT_TRUE(Pad("FinePad", {0, 10})->LevelFileErrors().empty());
}

}  // namespace
}  // namespace bistro::testing
