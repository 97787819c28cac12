// The booster offer of the shipped restaurant: which buttons it shows, what
// each one grants and records, and the running-booster rows.
#include "game/monetization/rv_ui_manager.h"

#include "booster_fixture.h"
#include "engine/core/component_impl.h"
#include "engine/ui/text.h"
#include "game/economy/coin.h"
#include "game/economy/coin_count.h"
#include "game/economy/player_profile.h"
#include "game/monetization/booster_timer_ui.h"
#include "game/monetization/coin_doubler_booster.h"
#include "game/monetization/infinite_stack_booster.h"
#include "game/monetization/money_bag_booster.h"
#include "game/monetization/roller_blade_booster.h"
#include "game/monetization/shop_manager_link.h"

namespace bistro::testing {
namespace {

// Stands in for the shop and keeps the argument of each ShowUI call, so a test sees both how often
// it was opened and whether as a click.
class ShopSpy final : public Component, public IShopManager {
  BISTRO_COMPONENT(ShopSpy)
 public:
  std::vector<bool> opens;
  template <class V>
  void Fields(V&) {}
  void ShowUI(bool isClick) override { opens.push_back(isClick); }
};
BISTRO_COMPONENT_IMPL(ShopSpy)

class RVUIManagerTest : public BoosterFixture {
 protected:
  // True when some text found in the world equals the given one exactly; part of a longer text
  // does not count.
  bool TipShown(const std::string& text) const {
    for (const ui::Text* t : world->FindObjectsOfType<ui::Text>(false))
      if (t->text == text) return true;
    return false;
  }
};

// GetAdType needs no world, so this is a plain test. Kinds without a video, such as Roller Skates,
// and the empty name give an empty placement.
TEST(RVUIManagerPlacement, EachBoosterKindHasItsVideoAndAnyOtherNone) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Free Coins", "gift_mfzs"},     {"2x Earnings", "double_mfzs"}, {"Free Upgrade", "dj_mfzs"},
      {"Infinite Stack", "buff_mfzs"}, {"Cheese", "skin_mfzs"},        {"Magnet", "home_mfzs"},
      {"Roller Skates", ""},           {"", ""}};
  for (const auto& [name, placement] : cases) EXPECT_EQ(RVUIManager::GetAdType(name), placement) << name;
}

TEST(BoosterTimerUIFormat, MinutesAndTwoDigitSeconds) {
  // Fractions are cut off, not rounded: 245.9 s is 4:05 and 59.99 s is 0:59. Time below zero shows
  // as 0:00, and minutes run on past an hour, so 3600 s is 60:00.
  const std::vector<std::pair<float, std::string>> cases{
      {300, "5:00"}, {245.9f, "4:05"}, {59.99f, "0:59"}, {0.5f, "0:00"}, {-3, "0:00"}, {3600, "60:00"}};
  for (const auto& [t, text] : cases) EXPECT_EQ(BoosterTimerUI::Format(t), text) << t;
}

// Free uses: first-free kinds once ever, levels 0 and 1 by their counts, from level 2 the level's one free kind.
TEST_F(RVUIManagerTest, FreeUsesAreCountedPerLevelAndRecordedUnderTheirKeys) {
  struct Case {
    int level;
    const char* templ;
    bool firstFree;
    int freeTimes;  // level0FreeTimes or level1FreeTimes
    int freeCode;   // the manager's, for level 2 and up
    int freeTakes;  // how many takes are free
    std::string key;
  };
  // The fourth row has no free times on its level, yet one take is free because first-free kinds
  // ignore those counts. In the level 2 rows the count of 3 plays no part: code 2 frees the Magnet
  // and code 3 the Infinite Stack, while code 1 leaves the Magnet to be paid for.
  const std::vector<Case> cases{
      {0, "Boosters/RollerSkates", false, 2, 0, 2, "hasUsedBoosterLevel-0Roller Skates"},
      {1, "Boosters/RollerSkates", false, 1, 0, 1, "hasUsedBoosterLevel-1Roller Skates"},
      {1, "Boosters/Magnet", false, 0, 0, 0, "hasUsedBoosterLevel-1Magnet"},
      {0, "Boosters/Magnet", true, 0, 0, 1, "hasUsedBooster-Magnet"},
      {2, "Boosters/Magnet", false, 3, 2, 1, "hasUsedBoosterLevel-2"},
      {2, "Boosters/Magnet", false, 3, 1, 0, "hasUsedBoosterLevel-2"},
      {2, "Boosters/InfiniteStack", false, 3, 3, 1, "hasUsedBoosterLevel-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.templ) + " on level " + std::to_string(c.level));
    // Uses are saved under keys that several rows share, so every row begins with none.
    FreshInstall();
    ASSERT_TRUE(Open(c.level));
    manager->freeCode = c.freeCode;
    int free = 0;
    // Three takes are one more than the largest expected number of free ones, so a take past the
    // limit is tried in every row.
    for (int take = 0; take < 3; ++take) {
      Booster* b = Put(c.templ);
      ASSERT_NE(b, nullptr);
      b->isFirstFree = c.firstFree;
      b->level0FreeTimes = b->level1FreeTimes = c.freeTimes;
      Offer(*b);
      const bool isFree = Shown(offer->freeButton);
      EXPECT_EQ(isFree, b->IsFree());
      // Exactly one of the two is visible: the free button or the group with the paid choices.
      EXPECT_NE(isFree, offer->defaultGroup->activeSelf());
      if (!isFree) {
        offer->ClickClose();
        // Gives the closing time to finish and the booster time to go before the next one is put
        // down.
        RunSeconds(1);
        continue;
      }
      ++free;
      offer->BuyFree();
      RunSeconds(1);
    }
    EXPECT_EQ(free, c.freeTakes);
    // On levels 0 and 1 the key is a counter, so two free Roller Skates leave 2. For first-free
    // kinds and from level 2 on it is a flag: 1 once the free use is taken, 0 if it never was.
    const int expectedKey = c.firstFree || c.level >= 2 ? (c.freeTakes > 0 ? 1 : 0) : c.freeTakes;
    EXPECT_EQ(Prefs::GetInt(c.key, 0), expectedKey);
    if (c.level >= 2 && c.freeTakes > 0) {
      // Taking the free kind spends the code, which is why only one of the three takes is free.
      EXPECT_EQ(manager->freeCode, 0);
    }
  }
}

TEST_F(RVUIManagerTest, WithTooFewGemsTheShopOpensWithATipAndNothingIsTaken) {
  LoadScene("Loading");  // the tips live on the distribution canvas it keeps
  RunFrames(1);
  ASSERT_TRUE(Open(0));
  auto* shop = world->CreateGameObject("Shop")->AddComponent<ShopSpy>();
  IShopManager::Instance = shop;
  // One gem short: the price is 25, as the later step from 30 to 5 shows.
  PlayerProfile::Instance()->SetGems(24);
  Booster* b = Put("Boosters/RollerSkates");
  b->level0FreeTimes = 0;
  Offer(*b);
  ASSERT_TRUE(Shown(offer->gemsButton));
  offer->BuyWithGems();
  RunFrames(1);
  EXPECT_EQ(shop->opens, std::vector<bool>{false});
  EXPECT_TRUE(TipShown("钻石不足！"));
  EXPECT_EQ(PlayerProfile::Instance()->gems(), 24);
  EXPECT_FALSE(cook->rollerSkatesActive);
  // The refused purchase keeps the offer open, so the same booster can be bought below without
  // offering it again.
  EXPECT_TRUE(PopupOpen());

  PlayerProfile::Instance()->SetGems(30);
  offer->BuyWithGems();
  RunSeconds(1);
  EXPECT_EQ(PlayerProfile::Instance()->gems(), 5);
  EXPECT_TRUE(cook->rollerSkatesActive);
  EXPECT_EQ(Used(), std::vector<std::string>{"Roller Skates"});
  EXPECT_FALSE(PopupOpen());
  // Counts the paid purchase only; the refused one gave nothing.
  EXPECT_EQ(RVUIManager::boostersGiven, 1);
  // The spy belongs to the world, so the global pointer is cleared before the world is torn down.
  IShopManager::Instance = nullptr;
}

TEST_F(RVUIManagerTest, TheVideoButtonsShowOnlyWhileTheKindsVideoIsReady) {
  ASSERT_TRUE(Open(0));
  for (bool ready : {false, true}) {
    sdk.rewardedAvailable = ready;
    sdk.availabilityQueries.clear();
    Booster* b = Put("Boosters/CoinDoubler");
    b->level0FreeTimes = 0;
    Offer(*b);
    EXPECT_EQ(Shown(offer->rvButton), ready);
    // Opening the offer asks about readiness once, under the placement of its own kind, whether or
    // not a video is ready.
    EXPECT_EQ(sdk.availabilityQueries, std::vector<std::string>{"double_mfzs"});
    offer->ClickClose();
    RunSeconds(1);
  }
}

TEST_F(RVUIManagerTest, AskingForAVideoForgetsTheBoosterAtOnceAndAFailedOneLeavesItLyingThere) {
  ASSERT_TRUE(Open(0));
  sdk.rewardedAvailable = true;
  // A timer at 0 and a list of one template make the manager spawn the skates itself in the next
  // frame. The test needs that, because it is about the manager's own currBooster.
  manager->spawnTimer = 0;
  manager->boosters = {Template("Boosters/RollerSkates")};
  RunFrames(1);
  // A Ref, because the booster is destroyed later in the test and the check for that must not read
  // a dangling pointer.
  Ref<Booster> b = manager->currBooster->GetComponent<Booster>();
  b->level0FreeTimes = 0;
  Offer(*b);
  offer->ShowRV();
  EXPECT_EQ(manager->currBooster.Get(), nullptr) << "forgotten before the video ends";
  // The spawn timer starts over at its full length, as if the booster were already gone.
  EXPECT_EQ(manager->spawnTimer, manager->defaultSpawnTime);
  ASSERT_TRUE(distribution.FinishVideo(AdResult::Failed));
  RunSeconds(manager->defaultWaitTime + 10.0f);
  EXPECT_NE(b.Get(), nullptr) << "no wait timer takes it away now";
  EXPECT_FALSE(cook->rollerSkatesActive);
  EXPECT_TRUE(PopupOpen());

  // The popup still holds the booster although the manager has forgotten it, so a second video can
  // be asked for and its success gives the effect.
  offer->ShowRV();
  ASSERT_TRUE(distribution.FinishVideo(AdResult::Success));
  RunSeconds(1);
  EXPECT_TRUE(cook->rollerSkatesActive);
  EXPECT_EQ(b.Get(), nullptr);
  EXPECT_FALSE(PopupOpen());
}

TEST_F(RVUIManagerTest, ClosingDestroysASpawnedBoosterAndOnlyShrinksBackAPermanentOne) {
  ASSERT_TRUE(Open(0));
  for (bool permanent : {false, true}) {
    SCOPED_TRACE(permanent ? "permanent" : "spawned");
    Ref<Booster> b = Put("Boosters/Magnet");
    b->isPermanent = permanent;
    b->level0FreeTimes = 0;
    Offer(*b);
    EXPECT_GT(b->visualGO->transform().localScale().x, 1.4f) << "shown larger while offered";
    offer->ClickClose();
    // Catches the spawned booster partway: it starts above 1.4, is below 1 after 0.3 s, and is
    // gone by 0.8 s. The permanent one settles at 1 in the same time.
    RunSeconds(0.3f);
    if (!permanent) {
      EXPECT_LT(b->visualGO->transform().localScale().x, 1.0f) << "shrinking away";
    }
    RunSeconds(0.5f);
    EXPECT_FALSE(PopupOpen());
    if (permanent) {
      ASSERT_NE(b.Get(), nullptr);
      EXPECT_TRUE(b->gameObject().activeSelf());
      EXPECT_NEAR(b->visualGO->transform().localScale().x, 1, 1e-4f);
    } else {
      EXPECT_EQ(b.Get(), nullptr);
    }
  }
}

TEST_F(RVUIManagerTest, WalkingOffTheBoosterClosesTheOfferAndLeavesItThere) {
  ASSERT_TRUE(Open(0));
  cook->transform().SetPosition({0, 0, -3});
  Ref<Booster> b = Put("Boosters/RollerSkates", {0, 0, -3});
  // Offer() is not called here: the cook stands where the booster lies, and contact alone opens
  // the popup. Small steps of 0.02 s let the contact be noticed.
  RunSeconds(0.5f, 0.02f);
  EXPECT_EQ(offer->booster.Get(), b.Get()) << "stepping on it opened the offer";
  EXPECT_TRUE(PopupOpen());
  cook->transform().SetPosition({0, 0, -9});
  RunSeconds(1, 0.02f);
  EXPECT_FALSE(PopupOpen());
  ASSERT_NE(b.Get(), nullptr);
  // Walking off is not a refusal, so the booster stays and only loses its enlarged size.
  EXPECT_NEAR(b->visualGO->transform().localScale().x, 1, 1e-4f);
}

// A permanent booster hidden after use comes back when its effect ends, at its full size again.
TEST_F(RVUIManagerTest, APermanentBoosterComesBackAtFullSizeWhenItsEffectEnds) {
  ASSERT_TRUE(Open(0));
  Ref<Booster> b = Put("Boosters/InfiniteStack");
  b->isPermanent = true;
  b->isFirstFree = true;
  auto* stack = static_cast<InfiniteStackBooster*>(b.Get());
  // The wait of 1 s after taking it plus the later 20 s run just past the end of this effect.
  stack->timer = 20;
  Offer(*b);
  offer->BuyFree();
  RunSeconds(1);
  ASSERT_NE(b.Get(), nullptr);
  // A permanent booster is hidden rather than destroyed, and its visual has shrunk to 0 by then.
  // Its scale must be restored along with the active state, or it would come back invisible.
  EXPECT_FALSE(b->gameObject().activeSelf());
  EXPECT_NEAR(b->visualGO->transform().localScale().x, 0, 1e-4f);
  RunSeconds(20);
  EXPECT_TRUE(b->gameObject().activeSelf());
  EXPECT_NEAR(b->visualGO->transform().localScale().x, 1, 1e-4f);
  EXPECT_FALSE(b->arrow->activeSelf()) << "its one free use is gone";
}

TEST_F(RVUIManagerTest, AMoneyBagAddsItsCoinsOnlyAndItsBurstOfCoinsNothing) {
  ASSERT_TRUE(Open(0));
  CoinCount* wallet = CoinCount::Instance.Get();
  ASSERT_NE(wallet, nullptr);
  const int before = wallet->GetCoins();
  Booster* b = Put("Boosters/MoneyBag", cook->transform().position() + Vector3{0, 0, 3});
  const int amount = static_cast<MoneyBagBooster*>(b)->coinAmt;
  ASSERT_GT(amount, 0);
  b->isFirstFree = true;
  Offer(*b);
  // The level may already hold coins, so the burst is measured as a difference.
  const size_t coinsBefore = world->FindObjectsOfType<Coin>(true).size();
  offer->BuyFree();
  RunFrames(1);
  EXPECT_EQ(world->FindObjectsOfType<Coin>(true).size(), coinsBefore + MoneyBagBooster::kBurstCoins);
  RunSeconds(3);
  // After the burst has played out, the wallet has grown by coinAmt alone. If the burst coins were
  // worth anything the total would be higher. The saved count has to agree with the wallet.
  EXPECT_EQ(wallet->GetCoins(), before + amount);
  EXPECT_EQ(Prefs::GetInt("CoinCount", 0), before + amount);
}

// Two boosters at once: rows for both; the one that ends first goes back into the draw and loses its row.
TEST_F(RVUIManagerTest, TwoBoostersRunAtOnceAndTheFirstToEndLeavesTheOtherRunning) {
  ASSERT_TRUE(Open(0));
  auto* skates = static_cast<RollerBladeBooster*>(Put("Boosters/RollerSkates"));
  // The times are chosen to overlap. The skates run from 0 to 30 s and the doubler, taken at 10 s,
  // to 70 s. The checks fall at 11 s with both running, at 31 s with only the doubler left, and at
  // 71 s with neither.
  skates->timer = 30;
  skates->isFirstFree = true;
  Offer(*skates);
  offer->BuyFree();
  RunSeconds(10);
  auto* doubler = static_cast<CoinDoublerBooster*>(Put("Boosters/CoinDoubler"));
  doubler->time = 60;
  doubler->isFirstFree = true;
  const std::string doublerTitle = doubler->boosterCNName;  // the booster goes once taken
  Offer(*doubler);
  offer->BuyFree();
  RunSeconds(1);
  ASSERT_EQ(offer->boosterTimerUIs.size(), 2u);
  // Rows stand in the order in which the boosters were taken.
  EXPECT_EQ(offer->boosterTimerUIs[0]->titleText->text, "加速轮滑");
  EXPECT_EQ(offer->boosterTimerUIs[1]->titleText->text, doublerTitle);
  EXPECT_TRUE(offer->timersParent->activeSelf());
  EXPECT_EQ(Used(), (std::vector<std::string>{"Roller Skates", "2x Earnings"}));
  RunSeconds(20);
  EXPECT_FALSE(cook->rollerSkatesActive);
  EXPECT_EQ(cook->coinMultiplier, 2);
  EXPECT_EQ(Used(), std::vector<std::string>{"2x Earnings"});
  ASSERT_EQ(offer->boosterTimerUIs.size(), 1u);
  const BoosterTimerUI* row = offer->boosterTimerUIs[0].Get();
  // The doubler has run for 1 + 20 s of its 60, which leaves 39. The tolerance covers the frames
  // between taking it and the row starting to count.
  EXPECT_NEAR(row->timer, 39, 0.2f);
  EXPECT_EQ(row->timerText->text, BoosterTimerUI::Format(row->timer));
  RunSeconds(40);
  // One second past the doubler's end the multiplier is back at 1, and no kind or row is left
  // over.
  EXPECT_EQ(cook->coinMultiplier, 1);
  EXPECT_TRUE(Used().empty());
  EXPECT_TRUE(offer->boosterTimerUIs.empty());
}

}  // namespace
}  // namespace bistro::testing
