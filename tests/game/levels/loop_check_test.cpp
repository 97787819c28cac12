// The loop check on small restaurants built in code: coins that add up from
// a restored save, items that are somewhere, the objects of a grown
// restaurant, and one error line per breach.
#include "game/levels/loop_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/customers/customer.h"
#include "game/customers/table.h"
#include "game/economy/coin_collector.h"
#include "game/economy/coin.h"
#include "game/economy/coin_count.h"
#include "game/economy/coin_group.h"
#include "game/economy/unlock_area.h"
#include "game/economy/upgrade_fixture.h"
#include "game/items/garbage_can.h"
#include "game/items/main_player.h"
#include "game/items/stack.h"
#include "game/items/stack_item.h"
#include "game/kitchen/cooker.h"
#include "game/levels/service_stats.h"

namespace bistro::testing {
namespace {

// Each test builds a restaurant, lets the check take its baseline, changes something and reads the
// breaches. The order matters: save values first, then the wallet and pads that read them, then
// the check, then the frames in which they start. A value saved after its reader has started would
// not be part of where the run began.
class LoopCheckTest : public UpgradeFixture {
 protected:
  // The wallet, holding `coins` in the save that its start step reads.
  CoinCount* WalletWith(int coins) {
    Prefs::SetInt(CoinCount::kKey, coins);
    return world->CreateGameObject("Wallet")->AddComponent<CoinCount>();
  }
  void Cook() { world->CreateGameObject("Cook")->AddComponent<MainPlayer>(); }
  // A payment of `n` one-coin pieces lying on the floor, as a table drops it.
  CoinGroup* Drop(int n) {
    // Made on the first drop and used again by later ones, so a test may drop as often as it
    // likes.
    if (!coinTemplate) {
      coinTemplate = world->CreateTemplate("Coin");
      coinTemplate->AddComponent<Coin>();
    }
    CoinGroup* group = CoinGroup::Create(*world);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns a pointer.
    for (int i = 0; i < n; ++i) EXPECT_NE(group->SpawnCoin(*coinTemplate, {1, 0, 0}, nullptr), nullptr);
    return group;
  }
  // An unlock pad priced `cost`, guarding an empty child. Not started yet.
  UnlockArea* UnlockPad(const std::string& name, int cost) {
    // The object's name goes into the save keys: DoorPad reads what is left to pay from
    // LVL3DoorPadamtLeft.
    GameObject* g = world->CreateGameObject(name);
    auto* pad = g->AddComponent<UnlockArea>();
    pad->cost = cost;
    pad->costCanvas = Canvas(g->transform());
    pad->unlockedGO = world->CreateGameObject("Guarded", &g->transform());
    return pad;
  }
  // A restaurant whose count begins with what the save holds: 40 coins in the wallet, an oven
  // pad at level 1 with 30 of its next 50 paid, a door pad with 45 of its 60 paid.
  void Restored() {
    Prefs::SetInt("LVL3OvenUpgradecurrIdx", 1);
    // What is saved is the rest to pay, not the sum paid: 20 left of 50 means 30 paid, and with
    // the 50 of the level already bought the oven has taken 80. The door has 15 left of 60, so 45
    // paid.
    Prefs::SetInt("LVL3OvenUpgradeamtLeft", 20);
    Prefs::SetInt("LVL3DoorPadamtLeft", 15);
    wallet = WalletWith(40);
    Cook();
    oven = Pad("OvenUpgrade", Costs(4, 50));
    door = UnlockPad("DoorPad", 60);
    check = &LoopCheck::Of(*world);
    // Lets the wallet and the pads read the save. After these two frames the check has its
    // baseline, and what happens from here on has to add up.
    RunFrames(2);
  }
  // Pours `n` coins from the wallet into `pad`, as the carrier's pour does.
  void Pour(ICoinCollector& pad, int n) {
    // Both halves are needed: a wallet that loses coins no pad took, or a pad that takes coins no
    // wallet gave, is a breach. A failed ASSERT leaves only this helper, and the test goes on.
    ASSERT_TRUE(wallet->UseCoins(n));
    pad.AddCoins(n, true);
  }

  GameObject* Pile(const std::string& name, Transform* parent = nullptr) {
    GameObject* g = world->CreateGameObject(name, parent);
    g->AddComponent<Stack>()->numHigh = 10;
    return g;
  }
  StackItem* Item(const std::string& name = "Burger") {
    return world->CreateGameObject(name)->AddComponent<StackItem>();
  }
  static Stack& PileOf(GameObject* g) { return *g->GetComponent<Stack>(); }

  // Points into the vector passed in, so that vector must outlive the result. Null when there is
  // no breach of that kind.
  static const LoopBreach* Of(const std::vector<LoopBreach>& breaches, const std::string& kind) {
    for (const LoopBreach& b : breaches)
      if (b.kind == kind) return &b;
    return nullptr;
  }
  // Empty when there are no breaches. Comparing with an empty string therefore also prints the
  // breaches when a test fails.
  static std::string Texts(const std::vector<LoopBreach>& breaches) {
    std::string s;
    for (const LoopBreach& b : breaches) s += b.text + "\n";
    return s;
  }

  CoinCount* wallet = nullptr;
  Upgradable* oven = nullptr;
  UnlockArea* door = nullptr;
  LoopCheck* check = nullptr;
  GameObject* coinTemplate = nullptr;
};

// Follows coins through every place they can be: dropped, flying, in the wallet, in a pad. The sum
// has to hold at each stop and not only at the end, so the check is asked after each move.
TEST_F(LoopCheckTest, CoinsAddUpFromWhereARestoredRunBegan) {
  Restored();
  ASSERT_TRUE(check->HasBaseline());
  EXPECT_EQ(Texts(check->Check()), "") << "40 coins, 80 and 45 paid in are where the run began";

  CoinGroup* payment = Drop(5);
  EXPECT_EQ(Texts(check->Check()), "") << "dropped and lying";
  payment->CollectAll(1);
  // Three frames are too few for the coins to arrive, so they are counted while in the air; the
  // 1.5 seconds below bring them down, 40 + 5 = 45.
  RunFrames(3);
  EXPECT_EQ(Texts(check->Check()), "") << "flying to the cook";
  RunSeconds(1.5f);
  ASSERT_EQ(wallet->GetCoins(), 45);
  EXPECT_EQ(Texts(check->Check()), "") << "landed in the wallet";

  // Exactly the 20 still owed on the oven's current level, so the index moves to 2. The 7 that
  // follow belong to the next level, and the check has to add up costs across that step.
  Pour(*oven, 20);
  ASSERT_EQ(oven->currIdx, 2) << "the pour finished level 2";
  Pour(*oven, 7);
  EXPECT_EQ(Texts(check->Check()), "") << "poured: one level bought, the next one started";
  Pour(*door, 10);
  // 10 and 5 make the 15 the door still needs, which leaves 45 - 20 - 7 - 15 = 3 coins in the
  // wallet.
  Pour(*door, 5);
  ASSERT_TRUE(door->IsOpened());
  EXPECT_EQ(Texts(check->Check()), "") << "and the door bought";
}

// Coins may enter without a payment if ServiceStats is told of them: coinsGranted for those put in
// the wallet, coinsPaidForFree for those put in a pad. Code that gives coins and skips the count
// causes a breach, as the last 7 do.
TEST_F(LoopCheckTest, RewardsIntoTheWalletAndPadsPaidByAVideoAddUp) {
  Restored();
  ServiceStats& stats = ServiceStats::Of(*world);
  wallet->AddCoins(50);  // a start bonus
  stats.coinsGranted += 50;
  door->AddCoins(15, false);  // the free-unlock video pays the rest of the door
  stats.coinsPaidForFree += 15;
  ASSERT_TRUE(door->IsOpened());
  EXPECT_EQ(Texts(check->Check()), "");
  wallet->AddCoins(7);  // and one from nowhere is still caught
  EXPECT_NE(Texts(check->Check()).find("(+7 unaccounted)"), std::string::npos);
}

// The pad has 35 of its 50 paid from before, but its station is off, so it has not read its save
// when the baseline is taken. Those 35 must join the baseline when the pad starts, or they would
// look like coins taken from nowhere.
TEST_F(LoopCheckTest, APadThatStartsLaterCountsFromItsOwnStart) {
  Prefs::SetInt("LVL3LateUpgradeamtLeft", 15);  // paid before the restart, its station not yet shown
  wallet = WalletWith(30);
  Cook();
  GameObject* station = world->CreateGameObject("Station");
  station->SetActive(false);
  Upgradable* late = Pad("LateUpgrade", Costs(3, 50), &station->transform());
  check = &LoopCheck::Of(*world);
  RunFrames(2);
  // Guards the setup: a pad that had already started would make the test pass without trying the
  // late start.
  ASSERT_FALSE(late->started());
  station->SetActive(true);
  RunFrames(1);
  ASSERT_EQ(late->amtLeft, 15);
  // Only these 10 are new, and they came out of the wallet, so nothing is left over.
  Pour(*late, 10);
  EXPECT_EQ(Texts(check->Check()), "");
}

struct CoinFault {
  const char* name;
  // Receives the wallet, the oven and a way to drop coins, because a lambda outside the fixture
  // cannot reach its protected Drop.
  std::function<void(CoinCount&, Upgradable&, const std::function<CoinGroup*(int)>&)> breakIt;
  const char* says;
};

class LoopCheckCoinFaults : public LoopCheckTest, public ::testing::WithParamInterface<CoinFault> {};

// One fault must give one breach: a second line for the same cause would fail the size check.
TEST_P(LoopCheckCoinFaults, AreOneCoinBreachWithTheNumbers) {
  Restored();
  GetParam().breakIt(*wallet, *oven, [&](int n) { return Drop(n); });
  // Gives a destroyed coin a frame to go before the count.
  RunFrames(1);
  const std::vector<LoopBreach> breaches = check->Check();
  ASSERT_EQ(breaches.size(), 1u) << Texts(breaches);
  EXPECT_EQ(breaches[0].kind, "coins");
  EXPECT_NE(breaches[0].text.find(GetParam().says), std::string::npos) << breaches[0].text;
}

// The sign tells the direction: minus for coins that went missing, plus for coins nobody gave.
// `says` is only a part of the line, so the wording around it may change, but the numbers may not.
INSTANTIATE_TEST_SUITE_P(
    LoopCheck, LoopCheckCoinFaults,
    ::testing::Values(
        CoinFault{"WalletLosesCoinsNoPadTook", [](CoinCount& w, Upgradable&, auto&) { w.UseCoins(3); },
                  "(-3 unaccounted)"},
        CoinFault{"CoinsReachTheWalletFromNowhere", [](CoinCount& w, Upgradable&, auto&) { w.AddCoins(4); },
                  "(+4 unaccounted)"},
        CoinFault{"APadTakesCoinsTheWalletNeverGave", [](CoinCount&, Upgradable& p, auto&) { p.AddCoins(5, true); },
                  "the pads took 5 (+5 unaccounted)"},
        CoinFault{"ADroppedCoinVanishesBeforeItLands",
                  [](CoinCount&, Upgradable&, auto& drop) {
                    // Three dropped and one destroyed leaves two lying and none in the wallet: 0 +
                    // 2 - 3 = -1.
                    CoinGroup* g = drop(3);
                    g->world().Destroy(&g->coins[1]->gameObject());
                  },
                  "the payers dropped 3, but 0 reached the wallet and the coins lying or flying changed by +2 "
                  "(-1 unaccounted)"}),
    [](const ::testing::TestParamInfo<CoinFault>& i) { return std::string(i.param.name); });

// Covers the places where an item is in order: a pile, a belt, a guest's plate, and the flight
// into the bin, where it is on no pile but not lost.
TEST_F(LoopCheckTest, ItemsOnAPileABeltAPlateOrOnTheirWayIntoABinAreAllSomewhere) {
  Restored();
  GameObject* shelf = Pile("Shelf");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PileOf(shelf).AddItem(Item()));
  GameObject* grill = world->CreateGameObject("Grill");
  // Switched off before the cooker is added, so the cooker does not run and the item stays on its
  // belt.
  grill->SetActive(false);
  grill->AddComponent<Cooker>()->movingItems.emplace_back(Item("OnTheBelt"));
  world->CreateGameObject("Guest")->AddComponent<Customer>()->currFood = &Item("Dish")->gameObject();
  GarbageCan* bin = world->CreateGameObject("Bin")->AddComponent<GarbageCan>();
  RunSeconds(0.5f);
  bin->Dump(PileOf(shelf).RemoveTopItem());
  // Two frames on, the item is still in flight; half a second later it is gone, and neither state
  // may be a breach.
  RunFrames(2);
  EXPECT_EQ(Texts(check->Check()), "") << "one item flies into the bin";
  RunSeconds(0.5f);
  EXPECT_EQ(Texts(check->Check()), "") << "and is gone";
}

// Declared ahead because ItemFault names the class in its function type, while the class needs
// ItemFault as its parameter.
class LoopCheckItemFaults;

// `breakIt` receives two piles, `a` with two items on it and `b` empty, and the fixture for faults
// that need more than that.
struct ItemFault {
  const char* name;
  std::function<void(LoopCheckItemFaults&, Stack& a, Stack& b)> breakIt;
  const char* says;
};

// The using lines make the helpers public, since the fault lambdas stand outside the class and
// could not call protected members.
class LoopCheckItemFaults : public LoopCheckTest, public ::testing::WithParamInterface<ItemFault> {
 public:
  using LoopCheckTest::Item;
  using LoopCheckTest::Pile;
  using LoopCheckTest::PileOf;
  using UpgradeFixture::Costs;
  using UpgradeFixture::Form;
  using UpgradeFixture::Pad;
  void Step() { RunFrames(1); }
};

TEST_P(LoopCheckItemFaults, AreOneItemBreachNamingWhatHappened) {
  Restored();
  Stack& a = PileOf(Pile("ShelfA"));
  Stack& b = PileOf(Pile("ShelfB"));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(a.AddItem(Item()));
  GetParam().breakIt(*this, a, b);
  RunSeconds(0.5f);  // any layout move is over
  const std::vector<LoopBreach> breaches = check->Check();
  ASSERT_EQ(breaches.size(), 1u) << Texts(breaches);
  EXPECT_EQ(breaches[0].kind, "items");
  EXPECT_NE(breaches[0].text.find(GetParam().says), std::string::npos) << breaches[0].text;
}

// The first case writes to the list directly, because the same item has to be in both lists at
// once. The second takes an item off and puts it nowhere. The third destroys an item behind the
// pile's back, so the pile still lists it.
INSTANTIATE_TEST_SUITE_P(
    LoopCheck, LoopCheckItemFaults,
    ::testing::Values(
        ItemFault{"OnTwoPiles",
                  [](LoopCheckItemFaults&, Stack& a, Stack& b) { b.stackItems.push_back(a.stackItems[0]); },
                  "1 in two places at once"},
        ItemFault{"PutDownNowhere", [](LoopCheckItemFaults&, Stack& a, Stack&) { a.RemoveTopItem(); },
                  "1 on no pile, belt or plate (ShelfA/Burger)"},
        ItemFault{"DestroyedOnItsPile",
                  [](LoopCheckItemFaults&, Stack& a, Stack&) { a.world().Destroy(&a.stackItems[1]->gameObject()); },
                  "1 gone but still on a pile (ShelfA)"},
        ItemFault{"LeftOnAFormNotShown",
                  [](LoopCheckItemFaults& fixture, Stack&, Stack&) {
                    // A new pad starts at form 0, so a pile under form 1 hangs on a form that is
                    // not shown. The step lets the pad start before its form is used.
                    Upgradable* pad = fixture.Pad("GrillUpgrade", fixture.Costs(2, 50));
                    fixture.Step();
                    GameObject* next = fixture.Form(*pad, 1);
                    fixture.PileOf(fixture.Pile("Pile", &next->transform())).AddItem(fixture.Item());
                  },
                  "1 left on forms their pad does not show (GrillUpgrade/Form1)"}),
    [](const ::testing::TestParamInfo<ItemFault>& i) { return std::string(i.param.name); });

// The items lie on form 1, the one the oven shows after the restore. The 20 coins buy level 2,
// which puts form 1 away, and whatever was left on it would be the breach of the last item fault.
TEST_F(LoopCheckTest, AnUpgradeLeavesNoItemsOnTheFormItPutAway) {
  Restored();
  GameObject* old = Form(*oven, 1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PileOf(Pile("Pile", &old->transform())).AddItem(Item()));
  Pour(*oven, 20);
  RunFrames(1);
  ASSERT_EQ(oven->currIdx, 2);
  // Looks through inactive children too; the form is hidden by now, and a search of active ones
  // would find nothing in any case.
  EXPECT_EQ(old->GetComponentsInChildren<StackItem>(true).size(), 0u);
  EXPECT_EQ(Texts(check->Check()), "");
}

// A restaurant with nothing left to buy, looked at once a minute.
class LoopCheckGrowth : public LoopCheckTest {
 protected:
  // No pad is made, so nothing is left to buy, which is the state in which growth is judged.
  void SetUp() override {
    LoopCheckTest::SetUp();
    wallet = WalletWith(0);
    check = &LoopCheck::Of(*world);
    RunFrames(1);
  }
  // `minutes` looks, one a minute, after `each` has run before each; the breaches of the last.
  std::vector<LoopBreach> Minutes(int minutes, const std::function<void()>& each) {
    std::vector<LoopBreach> last;
    for (int m = 0; m < minutes; ++m) {
      each();
      RunSeconds(60);
      last = check->Check();
      // Stops at the first look that reports growth, so the result holds that breach and not the
      // state of a later look.
      if (Of(last, "objects")) break;
    }
    return last;
  }
};

TEST_F(LoopCheckGrowth, ObjectsThatPileUpOverTenMinutesAreABreachNamingThem) {
  // Seven a minute give 7 * 10 = 70 over ten minutes. Twelve looks leave room for a full span of
  // ten.
  const std::vector<LoopBreach> breaches = Minutes(12, [&] {
    for (int i = 0; i < 7; ++i) world->CreateGameObject("Confetti");
  });
  const LoopBreach* b = Of(breaches, "objects");
  ASSERT_NE(b, nullptr) << "70 more in ten minutes";
  EXPECT_NE(b->text.find("grew most: Confetti +70"), std::string::npos) << b->text;
}

// Adds 3 guests, an item on a new shelf and 4 coins a minute, more objects than the Confetti
// above. They still raise no breach, as their number follows the service and is no sign of a leak.
TEST_F(LoopCheckGrowth, CustomersItemsAndLyingCoinsComeAndGoWithoutABreach) {
  const std::vector<LoopBreach> breaches = Minutes(12, [&] {
    for (int i = 0; i < 3; ++i) world->CreateGameObject("Guest")->AddComponent<Customer>();
    PileOf(Pile("Shelf")).AddItem(Item());
    Drop(4);
  });
  EXPECT_EQ(Of(breaches, "objects"), nullptr) << Texts(breaches);
}

TEST_F(LoopCheckGrowth, IsNotJudgedWhileSomethingIsLeftToBuy) {
  // The same growth as in the first test of this group; the unbought pad is the only difference,
  // so it alone keeps the check quiet.
  Pad("OvenUpgrade", Costs(3, 50));
  const std::vector<LoopBreach> breaches = Minutes(12, [&] {
    for (int i = 0; i < 7; ++i) world->CreateGameObject("Confetti");
  });
  EXPECT_EQ(Of(breaches, "objects"), nullptr) << Texts(breaches);
}

TEST_F(LoopCheckTest, ABreachIsSaidOnceUntilItChangesOrHeals) {
  Restored();
  Stack& shelf = PileOf(Pile("Shelf"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(shelf.AddItem(Item()));
  // Set up after the restore, so the count begins at zero with the first breach made here.
  LogCapture log;
  auto errors = [&] { return log.Count(LogLevel::Error); };

  StackItem* first = shelf.RemoveTopItem();
  RunSeconds(0.5f);
  check->Report();
  check->Report();
  ASSERT_EQ(errors(), 1) << "the same breach twice";
  EXPECT_TRUE(log.Contains("loop check: items: 1 on no pile, belt or plate"));
  // The kind stays the same but the text goes from 1 to 2 items, which is enough for a new line.
  StackItem* second = shelf.RemoveTopItem();
  RunSeconds(0.5f);
  check->Report();
  EXPECT_EQ(errors(), 2) << "it changed";
  EXPECT_TRUE(log.Contains("loop check: items: 2 on no pile"));

  shelf.AddItem(first);
  shelf.AddItem(second);
  // A clean look has to forget what was said. The next removal gives 1 item again, as at the
  // start, and must be logged although that was said before.
  EXPECT_TRUE(check->Report().empty()) << "healed";
  shelf.RemoveTopItem();
  RunSeconds(0.5f);
  check->Report();
  EXPECT_EQ(errors(), 3) << "broken again after healing";
}

}  // namespace
}  // namespace bistro::testing
