// Unlock pads: price, payments, saving, restoring and what an unlock sets off.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/economy/coin_count.h"
#include "game/economy/cost_info.h"
#include "game/economy/unlock_enabler.h"
#include "game/economy/upgrade_group.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/drink_machine.h"
#include "game/kitchen/truck.h"
#include "game/kitchen/unloader.h"
#include "game/monetization/ab_test_manager.h"
#include "game/staff/waiter.h"
#include "unlock_fixture.h"

namespace bistro::testing {
namespace {

bool ColliderOn(const UnlockArea& pad) { return pad.GetComponent<Collider>()->enabled(); }
// An unset reference counts as not shown, and so does an object that is active itself but sits
// under an inactive parent.
bool Shown(const Ref<GameObject>& g) { return g.Get() && g->activeInHierarchy(); }

TEST_F(UnlockFixture, StartShowsTheScenePriceAndHidesTheGuardedObject) {
  UnlockArea* pad = Pad("Table3", 35);
  RunFrames(1);
  // The prefix is "LVL", the level number and the object's name; "unlocked" and "amtLeft" are
  // appended to it for the two saved values. Renaming a pad therefore loses its progress.
  EXPECT_EQ(pad->savePrefix, "LVL2Table3");
  EXPECT_EQ(pad->cost, 35);
  EXPECT_EQ(pad->GetAmountLeft(), 35);
  EXPECT_EQ(CostShown(*pad), "35");
  EXPECT_EQ(pad->costCanvas->costText->text, "35");
  EXPECT_EQ(pad->costCanvas->newLevelText->text, "花费");
  EXPECT_FALSE(Shown(pad->unlockedGO));
  EXPECT_TRUE(Shown(pad->visualRoot));
  EXPECT_TRUE(ColliderOn(*pad));
  EXPECT_TRUE(pad->CanTrigger());
  EXPECT_TRUE(pad->HasVideoUnlock());
  // Starting a pad only reads the store. Keys appear with the first payment, so an untouched pad
  // keeps following its scene price.
  EXPECT_FALSE(Prefs::HasKey(Key("Table3", "unlocked")));
  EXPECT_FALSE(Prefs::HasKey(Key("Table3", "amtLeft")));
}

// Which station kinds sit under the pad, and where.
struct PriceCase {
  const char* name;
  // Fills the guarded object before the pad starts. An empty function is allowed and leaves that
  // object bare.
  std::function<void(GameObject&)> dress;
  int price;
};

template <class T>
void AddInactive(GameObject& holder) {
  GameObject* g = holder.world().CreateGameObject(T::kTypeName, &holder.transform());
  // Switched off before the component is added, so the bare station does not wake without the
  // fields it would have in a real scene.
  g->SetActive(false);
  g->AddComponent<T>();
}

// Each kind on its own inactive grandchild, in the order given: inactive ones
// count too, and the kind's rank decides, not its place in the tree.
template <class... T>
std::function<void(GameObject&)> With() {
  // The kinds are template arguments, so the lambda captures nothing. The comma fold runs left to
  // right: With<Truck, Waiter> puts the truck first in the tree.
  return [](GameObject& g) {
    GameObject* holder = g.world().CreateGameObject("Holder", &g.transform());
    (AddInactive<T>(*holder), ...);
  };
}

class PadPrices : public UnlockFixture, public ::testing::WithParamInterface<PriceCase> {};

// The scene price is 50 in every case, so another price can only come from the station table. The
// remainder and the shown text must follow the table as well, not just cost.
TEST_P(PadPrices, TheFirstStationKindInTheTableDecides) {
  UnlockArea* pad = Pad("Pad", 50, GetParam().dress);
  RunFrames(1);
  EXPECT_EQ(pad->cost, GetParam().price);
  EXPECT_EQ(pad->GetAmountLeft(), GetParam().price);
  EXPECT_EQ(CostShown(*pad), std::to_string(GetParam().price));
}

// In the cases with several kinds the deciding one is created last, so a search that took the
// first station in the tree would fail them. For example, a truck followed by a waiter asks the
// waiter's price. The case names become test names, which must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, PadPrices,
    ::testing::Values(PriceCase{"None", {}, 50},  // a table or decoration keeps its scene price
                      PriceCase{"Cooker", With<Cooker>(), CostInfo::cookerUnlockPrice},
                      PriceCase{"Unloader", With<Unloader>(), CostInfo::unloaderUnlockPrice},
                      PriceCase{"Waiter", With<Waiter>(), CostInfo::waiterUnlockPrice},
                      PriceCase{"Truck", With<Truck>(), CostInfo::truckUnlockPrice},
                      PriceCase{"DrinkMachine", With<DrinkMachine>(), CostInfo::drinkUnlockPrice},
                      PriceCase{"WaiterBeforeCooker", With<Waiter, Cooker>(), CostInfo::cookerUnlockPrice},
                      PriceCase{"TruckBeforeUnloader", With<Truck, Unloader>(), CostInfo::unloaderUnlockPrice},
                      PriceCase{"TruckBeforeWaiter", With<Truck, Waiter>(), CostInfo::waiterUnlockPrice},
                      PriceCase{"DrinkBeforeWaiter", With<DrinkMachine, Waiter>(), CostInfo::waiterUnlockPrice},
                      PriceCase{"AllFive", With<DrinkMachine, Truck, Waiter, Unloader, Cooker>(),
                                CostInfo::cookerUnlockPrice}),
    [](const ::testing::TestParamInfo<PriceCase>& p) { return std::string(p.param.name); });

// A negative remainder is accepted only together with the unlocked flag, which is not set here.
// Were INT_MIN used, taking 4 from it would overflow an int; instead the pad starts at 10 and goes
// to 6.
TEST_F(UnlockFixture, ANegativeSavedRemainderIsNotUsedThePadAsksItsPrice) {
  Prefs::SetInt(Key("Table3", "amtLeft"), INT_MIN);
  UnlockArea* pad = Pad("Table3", 10);
  RunFrames(1);
  EXPECT_EQ(pad->GetAmountLeft(), 10);
  EXPECT_FALSE(pad->AddCoins(4, true));
  EXPECT_EQ(pad->GetAmountLeft(), 6);
}

TEST_F(UnlockFixture, APartPaymentIsSavedAndShownAgainAfterARestart) {
  UnlockArea* pad = Pad("Table3", 10);
  RunFrames(1);
  // AddCoins returns true only when the payment opens the pad. Here 10 - 7 leaves 3, so it returns
  // false, yet the remainder is written to the store at once.
  EXPECT_FALSE(pad->AddCoins(7, true));
  EXPECT_EQ(pad->GetAmountLeft(), 3);
  EXPECT_EQ(CostShown(*pad), "3");
  EXPECT_EQ(Prefs::GetInt(Key("Table3", "amtLeft"), -1), 3);
  EXPECT_FALSE(Prefs::HasKey(Key("Table3", "unlocked")));

  Restart();
  pad = Pad("Table3", 10);
  RunFrames(1);
  // The price and the remainder are kept apart: cost is the full 10 again, while the 3 still owed
  // comes from the store.
  EXPECT_EQ(pad->cost, 10);
  EXPECT_EQ(pad->GetAmountLeft(), 3);
  EXPECT_EQ(CostShown(*pad), "3");
  EXPECT_FALSE(Shown(pad->unlockedGO));

  EXPECT_TRUE(pad->AddCoins(3, true));
  // Opening does not delete the remainder key; it stays at 0 beside the unlocked flag.
  EXPECT_EQ(Prefs::GetInt(Key("Table3", "amtLeft"), -1), 0);
  EXPECT_EQ(Prefs::GetInt(Key("Table3", "unlocked"), -1), 1);
  EXPECT_TRUE(Shown(pad->unlockedGO));
  EXPECT_FALSE(Shown(pad->visualRoot));
  EXPECT_FALSE(ColliderOn(*pad));
  // One and not two, since the first payment of 7 opened nothing.
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 1);
}

// The remainder is not clamped: 10 - 25 is stored as -15. After the restart the unlocked flag
// decides that the pad is open, so the negative value is taken as it is rather than replaced by
// the price.
TEST_F(UnlockFixture, AnOverpaymentUnlocksAndItsNegativeRemainderIsKept) {
  UnlockArea* pad = Pad("Table3", 10);
  RunFrames(1);
  EXPECT_TRUE(pad->AddCoins(25, true));
  EXPECT_EQ(pad->GetAmountLeft(), -15);
  EXPECT_EQ(Prefs::GetInt(Key("Table3", "amtLeft"), 0), -15);
  EXPECT_EQ(Prefs::GetInt(Key("Table3", "unlocked"), 0), 1);

  Restart();
  pad = Pad("Table3", 10);
  RunFrames(1);
  EXPECT_TRUE(pad->IsOpened());
  EXPECT_EQ(pad->GetAmountLeft(), -15);
  EXPECT_TRUE(Shown(pad->unlockedGO));
}

struct PaidByCase {
  // Goes to AddCoins as its second argument; true means the coins come from the wallet.
  bool useCoins;
  int counted;
};

class PaidBy : public UnlockFixture, public ::testing::WithParamInterface<PaidByCase> {};

// Pays 4 and then the remaining 6 from the same source. The counter may move only on the payment
// that opens the pad, and only when useCoins is true.
TEST_P(PaidBy, OnlyCoinsFromTheWalletCountAsAPaidUnlock) {
  UnlockArea* pad = Pad("Table3", 10);
  RunFrames(1);
  EXPECT_FALSE(pad->AddCoins(4, GetParam().useCoins));
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 0) << "a part payment is not an unlock";
  EXPECT_TRUE(pad->AddCoins(pad->GetAmountLeft(), GetParam().useCoins));
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, GetParam().counted);
}

INSTANTIATE_TEST_SUITE_P(Table, PaidBy, ::testing::Values(PaidByCase{true, 1}, PaidByCase{false, 0}));

TEST_F(UnlockFixture, AFreshUnlockPopsInWithStreamersAndSetsOffItsReports) {
  Services();
  UnlockArea* pad = Pad("Table3", 10);
  pad->reportToTutorial = true;
  // Moved off the origin so that the streamers' position below proves they were placed at the pad
  // and not left at a default.
  pad->transform().SetPosition({4, 0, 2});
  RunFrames(1);
  ASSERT_TRUE(pad->AddCoins(10, true));
  // Read before another frame runs: the guarded object starts from zero scale in the same call
  // that opens the pad.
  EXPECT_EQ(pad->unlockedGO->transform().localScale(), math::kZero);
  EXPECT_EQ(Streamers(), 1);
  EXPECT_EQ(world->FindObjectOfType<StreamersMark>()->transform().position(), (Vector3{4, 0, 2}));
  EXPECT_EQ(tutorial->reports, std::vector<std::string>{"Table3"});
  EXPECT_EQ(ads->interstitials, std::vector<std::string>{"unlockArea"});
  EXPECT_EQ(MediumImpacts(), 1);

  RunSeconds(0.5f);
  const float midway = pad->unlockedGO->transform().localScale().x;
  EXPECT_GT(midway, 0.5f);
  // Makes 1.2 seconds in all, by when the pop-in has ended. The comparison is approximate because
  // the scale was reached by animation.
  RunSeconds(0.7f);
  EXPECT_TRUE(math::ApproxEqual(pad->unlockedGO->transform().localScale(), math::kOne));
}

// The pad leaves reportToTutorial as the template has it. Only the tutorial report depends on that
// flag; the advert is still asked for once.
TEST_F(UnlockFixture, ATutorialHearsOnlyFromPadsThatReportToIt) {
  Services();
  UnlockArea* pad = Pad("Table3", 10);
  RunFrames(1);
  ASSERT_TRUE(pad->AddCoins(10, true));
  EXPECT_TRUE(tutorial->reports.empty());
  EXPECT_EQ(ads->interstitials.size(), 1u);
}

// No tutorial, effects or haptic manager is in the scene, so each of those calls has to be skipped
// without stopping the unlock.
TEST_F(UnlockFixture, WithoutServicesAnUnlockStillOpensThePad) {
  UnlockArea* pad = Pad("Table3", 10);
  pad->reportToTutorial = true;
  RunFrames(1);
  EXPECT_TRUE(pad->AddCoins(10, true));
  EXPECT_TRUE(Shown(pad->unlockedGO));
  EXPECT_TRUE(haptics.impacts.empty());
}

TEST_F(UnlockFixture, ARestoredUnlockReplaysAtStartWithoutThePopIn) {
  UnlockArea* pad = Pad("Table3", 10);
  RunFrames(1);
  ASSERT_TRUE(pad->AddCoins(10, true));
  // The counter is global and outlives the world, so the paid unlock above is wiped to let the
  // later check for 0 speak for the restore alone.
  Global::ResetGameUpgradeOrUnlockTimes();

  Restart();
  // The fake publisher belongs to the fixture, not to the world, so adverts from the first run
  // would otherwise be counted with the replay.
  ads->interstitials.clear();
  Services();
  pad = Pad("Table3", 10);
  pad->reportToTutorial = true;
  RunFrames(1);
  EXPECT_TRUE(pad->IsOpened());
  EXPECT_TRUE(Shown(pad->unlockedGO));
  EXPECT_FALSE(Shown(pad->visualRoot));
  EXPECT_FALSE(ColliderOn(*pad));
  EXPECT_EQ(pad->unlockedGO->transform().localScale(), math::kOne) << "at full size at once";
  EXPECT_EQ(Streamers(), 0);
  // The rest of the unlock happens again.
  EXPECT_EQ(tutorial->reports, std::vector<std::string>{"Table3"});
  EXPECT_EQ(ads->interstitials, std::vector<std::string>{"unlockArea"});
  // The haptics record also survives the restart, but the first run had no HapticManager, so this
  // one impact comes from the replay.
  EXPECT_EQ(MediumImpacts(), 1);
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 0) << "a restore is not a paid unlock";
  EXPECT_EQ(pad->GetAmountLeft(), 0);
  // A pop-in begun late would show up as another scale during this second.
  RunSeconds(1);
  EXPECT_EQ(pad->unlockedGO->transform().localScale(), math::kOne);
}

TEST_F(UnlockFixture, RestoredUnlocksWalkTheirGroupForwardAgain) {
  auto* group = world->CreateGameObject("Tables")->AddComponent<UpgradeGroup>();
  std::vector<UnlockArea*> pads;
  for (const char* name : {"PadA", "PadB", "PadC"}) {
    UnlockArea* pad = Pad(name, 10);
    pad->transform().SetParent(&group->transform());
    // Parent, group and list entry are all set before the first frame, when the group hides the
    // pads after its current one. The order of upgradeGOs is the order in which they are offered.
    pad->upgradeGroup = group;
    group->upgradeGOs.emplace_back(&pad->gameObject());
    pads.push_back(pad);
  }
  RunFrames(1);
  EXPECT_TRUE(Shown(pads[0]->visualRoot));
  EXPECT_FALSE(pads[1]->gameObject().activeSelf());
  ASSERT_TRUE(pads[0]->AddCoins(10, true));
  ASSERT_TRUE(pads[1]->gameObject().activeSelf()) << "the group shows the next pad";
  // PadB has only just been shown, so it gets a frame to start before it is paid.
  RunFrames(1);
  ASSERT_TRUE(pads[1]->AddCoins(10, true));
  // Each opened pad moves the index on by one, so after PadA and PadB it points at PadC.
  EXPECT_EQ(group->currIdx, 2);

  Restart();
  group = world->CreateGameObject("Tables")->AddComponent<UpgradeGroup>();
  pads.clear();
  for (const char* name : {"PadA", "PadB", "PadC"}) {
    UnlockArea* pad = Pad(name, 10);
    pad->transform().SetParent(&group->transform());
    pad->upgradeGroup = group;
    group->upgradeGOs.emplace_back(&pad->gameObject());
    pads.push_back(pad);
  }
  // One frame has to carry the whole chain: PadA replays its unlock and moves the group to PadB,
  // whose own replay moves it to PadC. PadC has nothing saved and stays closed, asking its full
  // 10.
  RunFrames(1);
  EXPECT_EQ(group->currIdx, 2);
  EXPECT_TRUE(pads[0]->IsOpened());
  EXPECT_TRUE(pads[1]->IsOpened());
  ASSERT_TRUE(pads[2]->gameObject().activeInHierarchy());
  EXPECT_FALSE(pads[2]->IsOpened());
  EXPECT_EQ(pads[2]->GetAmountLeft(), 10);
  EXPECT_TRUE(ColliderOn(*pads[2]));
}

TEST_F(UnlockFixture, TheSamePadNameOnAnotherLevelHasItsOwnKeys) {
  UnlockArea* pad = Pad("Table3", 10);
  RunFrames(1);
  ASSERT_FALSE(pad->AddCoins(7, true));
  ASSERT_TRUE(Prefs::HasKey("LVL2Table3amtLeft"));

  // Written before Restart so that the new world starts on level 1. Key() assumes level 2 unless
  // told otherwise, which is why the keys here are spelled out in full.
  Prefs::SetInt(LevelManager::kLevelNumberKey, 1);
  Restart();
  pad = Pad("Table3", 10);
  RunFrames(1);
  EXPECT_EQ(pad->savePrefix, "LVL1Table3");
  EXPECT_EQ(pad->GetAmountLeft(), 10);
  ASSERT_TRUE(pad->AddCoins(10, true));
  EXPECT_EQ(Prefs::GetInt("LVL1Table3unlocked", 0), 1);
  // The 3 still owed on level 2 is untouched by opening the pad of the same name on level 1.
  EXPECT_EQ(Prefs::GetInt("LVL2Table3amtLeft", 0), 3);
  EXPECT_FALSE(Prefs::HasKey("LVL2Table3unlocked"));
}

TEST_F(UnlockFixture, ClearDeletesBothKeysOfThePad) {
  UnlockArea* pad = Pad("Table3", 10);
  UnlockArea* other = Pad("Table4", 10);
  RunFrames(1);
  // Paying 12 for 10 leaves both keys behind, unlocked and a remainder of -2, so Clear has two to
  // delete. Table4 keeps its 10 - 2 = 8, which shows that only the pad's own prefix is cleared.
  ASSERT_TRUE(pad->AddCoins(12, true));
  ASSERT_FALSE(other->AddCoins(2, true));
  pad->Clear();
  EXPECT_FALSE(Prefs::HasKey(Key("Table3", "unlocked")));
  EXPECT_FALSE(Prefs::HasKey(Key("Table3", "amtLeft")));
  EXPECT_EQ(Prefs::GetInt(Key("Table4", "amtLeft"), 0), 8);

  Restart();
  pad = Pad("Table3", 10);
  RunFrames(1);
  EXPECT_FALSE(pad->IsOpened());
  EXPECT_EQ(pad->GetAmountLeft(), 10);
}

TEST_F(UnlockFixture, SetCostResetsTheRemainderAndTheDisplay) {
  UnlockArea* pad = Pad("Table3", 10);
  RunFrames(1);
  ASSERT_FALSE(pad->AddCoins(4, true));
  // An earlier part payment is not carried over: with 4 of 10 paid, the new remainder is 70, not
  // 66.
  pad->SetCost(70);
  EXPECT_EQ(pad->cost, 70);
  EXPECT_EQ(pad->GetAmountLeft(), 70);
  EXPECT_EQ(CostShown(*pad), "70");
}

// The two rings use different strengths: ring goes from 220 to 70 of 255, while newRingUnlock goes
// from fully opaque to 180 of 255.
TEST_F(UnlockFixture, EnteringAndLeavingHighlightAndDimTheRings) {
  UnlockArea* pad = Pad("Table3", 10);
  RunFrames(1);
  pad->EnterArea();
  EXPECT_FLOAT_EQ(pad->costCanvas->ring->color.a, 220.0f / 255.0f);
  EXPECT_FLOAT_EQ(pad->costCanvas->newRingUnlock->color.a, 1.0f);
  pad->LeaveArea();
  EXPECT_FLOAT_EQ(pad->costCanvas->ring->color.a, 70.0f / 255.0f);
  EXPECT_FLOAT_EQ(pad->costCanvas->newRingUnlock->color.a, 180.0f / 255.0f);
}

// A cooker under a pad: fresh ones start empty, restored ones keep their piles.
class CookerPad : public UnlockFixture {
 protected:
  UnlockArea* CookerPadNamed(const std::string& name) {
    GameObject* tpl = Resources::Load("Stations/BurgerCooker");
    EXPECT_NE(tpl, nullptr);
    return Pad(name, 50, [this, tpl](GameObject& g) {
      // The EXPECT above records a failure but does not leave the function, so a missing template
      // has to be skipped here as well.
      if (tpl) world->Instantiate(*tpl, &g.transform());
    });
  }
  // Passing true includes inactive objects, which is needed because the guarded object is hidden
  // until the pad opens.
  Cooker* CookerOf(UnlockArea* pad) { return pad->unlockedGO->GetComponentInChildren<Cooker>(true); }
};

TEST_F(CookerPad, AFreshUnlockEmptiesTheCookerAndARestoredOneKeepsItsPiles) {
  UnlockArea* pad = CookerPadNamed("CookerPad");
  RunFrames(1);
  EXPECT_EQ(pad->GetAmountLeft(), CostInfo::cookerUnlockPrice) << "the table overrides the scene price of 50";
  const std::string cookerKeys = "LVL2" + CookerOf(pad)->gameObject().name;
  Prefs::SetInt(cookerKeys + "raw", 3);  // left over from an earlier run of the level
  Prefs::SetInt(cookerKeys + "cooked", 2);
  // Ten coins must cover CostInfo::cookerUnlockPrice; with a higher price the pad would stay
  // closed and the test would stop here.
  ASSERT_TRUE(pad->AddCoins(10, true));
  EXPECT_FALSE(Prefs::HasKey(cookerKeys + "raw"));
  EXPECT_FALSE(Prefs::HasKey(cookerKeys + "cooked"));
  RunFrames(2);
  Cooker* cooker = CookerOf(pad);
  EXPECT_EQ(cooker->rawStack->Count(), 0);
  EXPECT_EQ(cooker->cookedStack->Count(), 0);

  // The same piles are saved again, this time with the pad's unlocked flag in the store. That flag
  // alone makes the difference between emptying the cooker and keeping its contents.
  Prefs::SetInt(cookerKeys + "raw", 3);
  Prefs::SetInt(cookerKeys + "cooked", 2);
  Restart();
  pad = CookerPadNamed("CookerPad");
  RunFrames(1);
  ASSERT_TRUE(pad->IsOpened());
  cooker = CookerOf(pad);
  // Raw pieces may already have left the stack and be on the move, so both places are added up to
  // find the saved 3.
  EXPECT_EQ(cooker->rawStack->Count() + static_cast<int>(cooker->movingItems.size()), 3);
  EXPECT_EQ(cooker->cookedStack->Count(), 2);
}

// Who hears that staff were hired, with the new onboarding on.
struct HintCase {
  const char* name;
  // The first pair says which workers the pad guards, the second which hints are in the scene, and
  // the last how many reports each hint should get.
  bool waiter;
  bool unloader;
  bool waiterHint;
  bool unloaderHint;
  int waiterReports;
  int unloaderReports;
};

class StaffHints : public UnlockFixture, public ::testing::WithParamInterface<HintCase> {};

// At most one hint is told per unlock. The waiter's comes first if both the worker and the hint
// are there; otherwise the unloader's gets its turn. With both workers and both hints the counts
// are 1 and 0, and without the waiter hint the unloader's count is 1.
TEST_P(StaffHints, AreToldWhenTheirWorkerIsUnlocked) {
  // The workers are bare stand-ins: they cannot walk, and say so.
  ExpectError("no NavMeshAgent on the same object");
  static_assert(ABTestManager::TestingNewOnboarding, "the hints are told only with the new onboarding");
  const HintCase& c = GetParam();
  WaiterHintProbe* waiterHint = nullptr;
  UnloaderHintProbe* unloaderHint = nullptr;
  // The pointer stays null when the case has no such hint, and the matching check at the end is
  // then skipped.
  if (c.waiterHint) IWaiterHelper::Instance = waiterHint = world->CreateGameObject("WH")->AddComponent<WaiterHintProbe>();
  if (c.unloaderHint)
    IUnloaderHelper::Instance = unloaderHint = world->CreateGameObject("UH")->AddComponent<UnloaderHintProbe>();
  UnlockArea* pad = Pad("Staff", 10, [&](GameObject& g) {
    if (c.waiter) g.world().CreateGameObject("Waiter", &g.transform())->AddComponent<Waiter>();
    if (c.unloader) g.world().CreateGameObject("Unloader", &g.transform())->AddComponent<Unloader>();
  });
  RunFrames(1);
  // Pays whatever is left instead of the scene price of 10, since a guarded worker replaces that
  // price with its own.
  ASSERT_TRUE(pad->AddCoins(pad->GetAmountLeft(), true));
  if (waiterHint) {
    EXPECT_EQ(waiterHint->reports, c.waiterReports);
  }
  if (unloaderHint) {
    EXPECT_EQ(unloaderHint->reports, c.unloaderReports);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StaffHints,
    ::testing::Values(HintCase{"Waiter", true, false, true, true, 1, 0},
                      HintCase{"Unloader", false, true, true, true, 0, 1},
                      HintCase{"BothTellsTheWaiterHint", true, true, true, true, 1, 0},
                      HintCase{"BothWithoutAWaiterHint", true, true, false, true, 0, 1},
                      HintCase{"NoWorker", false, false, true, true, 0, 0}),
    [](const ::testing::TestParamInfo<HintCase>& p) { return std::string(p.param.name); });

TEST_F(UnlockFixture, ADisarmedPadShowsNoPriceAndTakesNoOneUntilItsEnablerWakes) {
  UnlockArea* pad = Pad("Exit", 40);
  UnlockArea* table = Pad("Table1", 10, [&](GameObject& g) {
    // The enabler sits inside the table's guarded object, so opening Table1 is what wakes it and
    // arms the exit.
    world->CreateGameObject("Enabler", &g.transform())->AddComponent<UnlockEnabler>()->unlockArea = pad;
  });
  RunFrames(1);
  pad->SetCanUnlock(false);
  EXPECT_FALSE(pad->costCanvas->gameObject().activeSelf());
  EXPECT_FALSE(ColliderOn(*pad));
  EXPECT_FALSE(pad->IsArmed());
  EXPECT_TRUE(table->IsArmed());
  ASSERT_TRUE(table->AddCoins(10, true));
  EXPECT_TRUE(pad->costCanvas->gameObject().activeSelf()) << "the enabler inside the table arms the exit";
  EXPECT_TRUE(ColliderOn(*pad));
  EXPECT_TRUE(pad->IsArmed());
  EXPECT_FALSE(table->IsArmed()) << "an opened pad takes nothing";
  pad->gameObject().SetActive(false);
  EXPECT_FALSE(pad->IsArmed()) << "not in the scene";
}

TEST_F(UnlockFixture, AnEnablerNeverReArmsAPadThatHasAlreadyOpened) {
  // Both were paid in an earlier run; the level file lists the armed pad first,
  // so it restores before the pad whose object holds its enabler.
  for (const char* name : {"Table2", "Table1"}) Prefs::SetInt(Key(name, "unlocked"), 1);
  UnlockArea* second = Pad("Table2", 10);
  Pad("Table1", 10, [&](GameObject& g) {
    world->CreateGameObject("Enabler", &g.transform())->AddComponent<UnlockEnabler>()->unlockArea = second;
  });
  RunFrames(1);
  EXPECT_TRUE(second->IsOpened());
  // By now Table1 has been restored too and its enabler has woken with Table2 as its target, so
  // the collider staying off shows that being opened outranks being armed.
  EXPECT_FALSE(ColliderOn(*second)) << "stepping on an opened pad must not pour coins into it";
  EXPECT_FALSE(Shown(second->visualRoot));
}

TEST_F(UnlockFixture, TheCookStandingOnThePadPaysItFromTheWallet) {
  auto* wallet = world->CreateGameObject("Wallet")->AddComponent<CoinCount>();
  Player* cook = Carrier(5, true);
  UnlockArea* pad = Pad("Table3", 12);
  RunFrames(1);
  wallet->SetCount(30);
  cook->OnTriggerEnter(*pad->GetComponent<Collider>());
  // Repeats the contact by hand as long as the pad is closed. The limit of 500 ends the loop if
  // the pour stalls, and the check below then fails instead of hanging.
  for (int step = 0; step < 500 && !pad->IsOpened(); ++step) Stay(cook, pad);
  EXPECT_TRUE(pad->IsOpened());
  // 30 - 12 = 18: the wallet loses exactly the price, although it held more.
  EXPECT_EQ(wallet->GetCoins(), 18);
  EXPECT_EQ(pad->GetAmountLeft(), 0) << "the pour never pays more than is left";
  EXPECT_EQ(Prefs::GetInt(Key("Table3", "amtLeft"), -1), 0);
  EXPECT_FALSE(cook->isBuying);
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 1);
}

TEST_F(UnlockFixture, APadWithoutItsDisplayOrGuardedObjectStillTakesPayments) {
  // Set up before the first frame so that it catches the messages about the unset fields.
  LogCapture log;
  GameObject* g = world->CreateGameObject("Bare");
  g->AddComponent<SphereCollider>()->isTrigger = true;
  auto* pad = g->AddComponent<UnlockArea>();
  pad->cost = 5;
  RunFrames(1);
  EXPECT_TRUE(log.Contains("UnlockArea on Bare: field costCanvas is not set"));
  EXPECT_TRUE(log.Contains("UnlockArea on Bare: field unlockedGO is not set"));
  EXPECT_FALSE(pad->AddCoins(2, true));
  // Each of these four calls would normally change the price display, so they must all cope with
  // costCanvas being unset. The payments around them, 2 and then 3, add up to the cost of 5.
  pad->EnterArea();
  pad->LeaveArea();
  pad->SetCanUnlock(false);
  pad->SetCanUnlock(true);
  EXPECT_TRUE(pad->AddCoins(3, true));
  EXPECT_TRUE(pad->IsOpened());
  EXPECT_FALSE(g->GetComponent<Collider>()->enabled());
}

}  // namespace
}  // namespace bistro::testing
