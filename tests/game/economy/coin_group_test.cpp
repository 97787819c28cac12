/*
 * Checks that coins dropped together are collected together and only once, whether a touch, a
 * direct call, a delay or the magnet starts it. A touched coin hands over to its group, which
 * either opens the rewarded offer or sends its coins flying. The payer gets its reports at the
 * moment of collection, while the wallet is filled when the coins land. The tests therefore read
 * flags and reports straight after the call, and the balance only after another 1.5 seconds.
 */
#include "game/economy/coin_group.h"

#include <gtest/gtest.h>

#include "coin_fixture.h"
#include "engine/core/component_impl.h"
#include "game/levels/level_manager.h"
#include "game/monetization/rv_coins_ui_manager.h"
#include "game/monetization/zendle_helper.h"
#include "platform/fake_distribution_sdk.h"
#include "platform/fake_publisher_sdk.h"

namespace bistro::testing {
namespace {

// The VIP coins popup, bare: a popup object and nothing else.
RVCoinsUIManager* CoinsOffer(World& world) {
  GameObject* root = world.CreateGameObject("Offer");
  GameObject* popup = world.CreateGameObject("Popup", &root->transform());
  // The popup is hidden before the offer component is added, so the offer starts out closed.
  popup->SetActive(false);
  auto* offer = root->AddComponent<RVCoinsUIManager>();
  offer->popup = popup;
  return offer;
}


class CoinGroupTest : public CoinFixture {
 protected:
  void SetUp() override {
    CoinFixture::SetUp();
    dist.readyByDefault = false;  // a video is ready only where a test says so
    Distribution::Use(&dist);
    Floor();
    wallet = Wallet();
    // The cook stands at x = -4 and the coins are dropped from x = 3 onwards, so he does not pick
    // them up by touch and the calls in a test decide when they are collected.
    cook = Cook({-4, 0, 0});
    payer = world->CreateGameObject("Table")->AddComponent<CoinReporterProbe>();
    RunFrames(1);
  }
  void TearDown() override {
    // The base class destroys the world first, while the fake SDK is still installed, so
    // components can still reach it as they go away.
    CoinFixture::TearDown();
    Distribution::Use(nullptr);
  }
  FakeDistributionSdk dist;
  CoinCount* wallet = nullptr;
  MainPlayer* cook = nullptr;
  CoinReporterProbe* payer = nullptr;
};

TEST_F(CoinGroupTest, TouchingOneCoinOfATwelveCoinPaymentCollectsAllTwelveInOneFrame) {
  CoinGroup* group = Drop(12, payer);
  int raised = 0;
  Coin::CollectCoinsInvoke = [&] { ++raised; };
  group->coins[5]->Triggered();
  EXPECT_TRUE(group->collected);
  EXPECT_EQ(Flying(*group), 12);
  EXPECT_EQ(payer->reports, 12) << "one report per coin";
  // Equal frame numbers show that the whole payment was reported in one go, not coin by coin over
  // several frames.
  for (int frame : payer->framesOfReports) EXPECT_EQ(frame, payer->framesOfReports.front());
  int touched = 0;
  for (const Ref<Coin>& c : group->coins) touched += c->triggered;
  EXPECT_EQ(touched, 1) << "only the touched coin passes through the triggered state";
  EXPECT_EQ(raised, 1);
  RunSeconds(1.5f);
  EXPECT_EQ(wallet->coinsCount, 12);
  EXPECT_EQ(Prefs::GetInt(CoinCount::kKey, 0), 12);
}

TEST_F(CoinGroupTest, AGroupIsCollectedOnceWhateverTouchesOrCallsItAgain) {
  CoinGroup* group = Drop(3, payer, {3, 0.05f, 0}, 2);
  // Each coin goes from 2 to 2 * 2 = 4, so three coins bring 12. If the later call counted as
  // well, its factor of 5 would make each coin worth 20.
  group->CollectAll(2);
  group->coins[1]->Triggered();
  group->CollectAll(5);
  for (const Ref<Coin>& c : group->coins) EXPECT_EQ(c->value, 4) << "multiplied once, by the first call";
  EXPECT_EQ(payer->reports, 3);
  RunSeconds(1.5f);
  EXPECT_EQ(wallet->coinsCount, 12);
}

TEST_F(CoinGroupTest, ADestroyedMemberIsSkippedAndTheRestStillLand) {
  CoinGroup* group = Drop(4, payer);
  // The coin goes at once and not at the end of the frame, so the group has to cope with the gap
  // in the very next call.
  world->DestroyImmediate(&group->coins[2]->gameObject());
  group->CollectAll(1);
  EXPECT_EQ(payer->reports, 3);
  RunSeconds(1.5f);
  EXPECT_EQ(wallet->coinsCount, 3);
}

TEST_F(CoinGroupTest, DestroyAfterCollectRemovesTheGroupButNotItsFlyingCoins) {
  CoinGroup* group = Drop(3, payer);
  group->destroyAfterCollect = true;
  group->AddCoinGroupList();
  // A Ref is kept because it can still be asked once the object is gone, which a raw pointer
  // cannot. The coins outlive the group since Drop creates them as separate objects, not as its
  // children.
  Ref<GameObject> groupObject = &group->gameObject();
  group->CollectAll(1);
  RunFrames(1);
  EXPECT_FALSE(groupObject.Get());
  EXPECT_TRUE(CoinGroup::AllCoinGroups.empty()) << "a destroyed group leaves the magnet's list";
  RunSeconds(1.5f);
  EXPECT_EQ(wallet->coinsCount, 3);
}

TEST_F(CoinGroupTest, TheMagnetListHoldsAGroupOnce) {
  CoinGroup* group = Drop(1);
  EXPECT_FALSE(group->ReachedByMagnet());
  group->AddCoinGroupList();
  group->AddCoinGroupList();
  ASSERT_EQ(CoinGroup::AllCoinGroups.size(), 1u);
  EXPECT_EQ(CoinGroup::AllCoinGroups[0].Get(), group);
  EXPECT_TRUE(group->ReachedByMagnet());
}

TEST_F(CoinGroupTest, CollectAllInSecondsWaitsThenCollectsAtValueTimesOne) {
  CoinGroup* group = Drop(2, payer, {3, 0.05f, 0}, 3);
  group->CollectAllInSeconds(1);
  // The checks stand on both sides of the one-second delay, at 0.9 and at 1.1 seconds. Two coins
  // of value 3 then bring 6.
  RunSeconds(0.9f);
  EXPECT_FALSE(group->collected);
  EXPECT_EQ(Flying(*group), 0);
  RunSeconds(0.2f);
  EXPECT_TRUE(group->collected);
  EXPECT_EQ(group->coins[0]->value, 3);
  RunSeconds(1.5f);
  EXPECT_EQ(wallet->coinsCount, 6);
}

TEST_F(CoinGroupTest, SwitchingTheMagnetOnPullsTableGroupsInWithinOneSecondAndLeavesOthersLying) {
  CoinGroup* table = Drop(3, payer);
  table->AddCoinGroupList();
  // Drop does not put a group on the magnet's list. Only the table's group was added by hand, so
  // this one must be left alone.
  CoinGroup* driveThrough = Drop(2, nullptr, {3, 0.05f, 4});
  cook->EnableMagnet();
  RunSeconds(0.9f);
  EXPECT_FALSE(table->collected);
  RunSeconds(0.2f);
  EXPECT_TRUE(table->collected);
  EXPECT_FALSE(driveThrough->collected) << "a group outside the list stays until touched";
  RunSeconds(1.5f);
  EXPECT_EQ(wallet->coinsCount, 3);
}

// One row per situation: what is available when the coin is touched, and whether the offer should
// then take over the group.
struct RewardedCase {
  const char* name;
  bool offerExists;
  bool videoReady;
  bool offerShown;
  bool offerBusy = false;  // another group's offer is on screen
};

TEST_F(CoinGroupTest, ARewardedGroupOpensTheOfferOnlyWhenAVideoIsReady) {
  const RewardedCase cases[] = {
      {"video ready", true, true, true},
      {"no video", true, false, false},
      {"no offer to show it in", false, true, false},
      {"an offer already on screen", true, true, false, true},
  };
  for (const RewardedCase& c : cases) {
    SCOPED_TRACE(c.name);
    dist.ready.clear();
    dist.ready[Coin::kRewardedPlacement] = c.videoReady;  // no other placement is ever ready
    RVCoinsUIManager* offer = nullptr;
    if (c.offerExists) {
      offer = CoinsOffer(*world);
      offer->showing = c.offerBusy;
    } else {
      // Offers from earlier rows are still in the world, so Instance has to be cleared for this
      // row to have none.
      RVCoinsUIManager::Instance = nullptr;
    }
    CoinGroup* group = Drop(3, payer);
    group->rewardedMultiplier = true;
    group->coins[0]->Triggered();
    if (c.offerShown) {
      EXPECT_EQ(offer->coinGroup.Get(), group);
      EXPECT_EQ(offer->table.Get(), payer);
      EXPECT_FALSE(group->collected);
      EXPECT_EQ(Flying(*group), 0) << "nothing flies until the offer resolves";
    } else {
      if (offer) {
        // An offer that is busy, or has no video to show, must not take on this group; the coins
        // are collected straight away instead.
        EXPECT_NE(offer->coinGroup.Get(), group);
      }
      EXPECT_TRUE(group->collected);
      EXPECT_EQ(Flying(*group), 3);
    }
  }
}

TEST_F(CoinGroupTest, CollectingTheStartingCoinsRemembersItForThatLevel) {
  GameObject* managerObject = world->CreateGameObject("LevelManager");
  // The object is switched off before the component is added, so the manager does not start up.
  // That is why its number and Instance are set by hand below.
  managerObject->SetActive(false);  // its number only; no level is built
  auto* levels = managerObject->AddComponent<LevelManager>();
  levels->levelNumber = 3;
  LevelManager::Instance = levels;
  CoinGroup* other = Drop(1);
  other->CollectAll(1);
  EXPECT_EQ(Prefs::GetInt("InitialCoions_3", 0), 0) << "an ordinary group writes nothing";
  CoinGroup* start = Drop(2);
  start->SetIsInitialCoions(true);
  start->CollectAll(1);
  EXPECT_EQ(Prefs::GetInt("InitialCoions_3", 0), 1);
  // The level number is part of the key, so collecting on level 3 must leave level 0 untouched.
  EXPECT_EQ(Prefs::GetInt("InitialCoions_0", 0), 0);
}

TEST_F(CoinGroupTest, StartingCoinsWithoutALevelManagerAreCollectedAndNothingIsSaved) {
  LevelManager::Instance = nullptr;
  CoinGroup* start = Drop(2);
  start->isInitialCoions = true;
  start->CollectAll(1);
  EXPECT_EQ(Flying(*start), 2);
  // HasKey tells a missing entry from a saved 0, which reading the number with a default of 0
  // could not.
  EXPECT_FALSE(store->HasKey("InitialCoions_0"));
}

TEST_F(CoinGroupTest, AGroupPlacedInALevelAdoptsTheCoinsAmongItsChildren) {
  GameObject* parent = world->CreateGameObject("StartCoins");
  // The parent stays inactive until its coins and the group are in place, so the group finds all
  // three when it is switched on. The size is checked without running a frame in between.
  parent->SetActive(false);
  for (int i = 0; i < 3; ++i) MakeCoin({2.0f + i, 0.05f, 2})->transform().SetParent(&parent->transform(), true);
  auto* group = parent->AddComponent<CoinGroup>();
  parent->SetActive(true);
  ASSERT_EQ(group->coins.size(), 3u);
  for (const Ref<Coin>& c : group->coins) EXPECT_EQ(c->coinGroup.Get(), group);
  group->coins[1]->Triggered();
  EXPECT_EQ(Flying(*group), 3);
  RunSeconds(1.5f);
  EXPECT_EQ(wallet->coinsCount, 3);
}

TEST_F(CoinGroupTest, AddingNoCoinIsRefusedWithAMessage) {
  CoinGroup* group = Drop(1);
  group->AddCoin(nullptr);
  EXPECT_EQ(group->coins.size(), 1u);
}

TEST_F(CoinGroupTest, ShowAdAsksForAnUnpausedInterstitialAndCollectsNothing) {
  FakePublisherSdk sdk;
  Publisher::Use(&sdk);
  CoinGroup* group = Drop(2);
  group->ShowAd();
  // The fake is local to this test, so it is uninstalled before it goes out of scope; what it
  // recorded can still be read.
  Publisher::Use(nullptr);
  EXPECT_EQ(sdk.interstitials, std::vector<std::string>{"collectCoinGroup"});
  EXPECT_EQ(sdk.interstitialIgnores, std::vector<bool>{false});
  EXPECT_FALSE(ZendleHelper::IsInAd);
  EXPECT_FALSE(group->collected);
}

}  // namespace
}  // namespace bistro::testing
