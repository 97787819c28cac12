/*
 * Drives a Player on and off coin sinks and checks how coins leave the wallet: how much each pour
 * takes, how long the pauses are, when a coin flies and when a video offer holds the pour back.
 * Enter and Leave call the trigger handlers directly and Stay runs the steps between, so no test
 * has to walk the cook onto a pad. TestSink logs the payments it receives, and Pours turns that
 * log into the amounts of the latest steps. A sink has to be entered before it can be poured into.
 * The wallet, the fake video service and the feedback recorder are set up afresh for each test.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "game/economy/coin_collector.h"
#include "game/economy/coin_count.h"
#include "game/economy/level_complete_unlock_area.h"
#include "game/economy/video_collector.h"
#include "engine/store/prefs.h"
#include "game/edition/sdk_manager.h"
#include "game/items/items_fixture.h"
#include "game/levels/service_stats.h"
#include "game/monetization/video_upgrade_manager.h"
#include "platform/fake_distribution_sdk.h"

namespace bistro::testing {
namespace {

// A sink without game rules: it accepts whatever it is given, logs it and counts the visits. Tests
// set its public fields to steer the answers it gives the player.
class TestSink : public Component, public ICoinCollector {
  BISTRO_COMPONENT(TestSink)
 public:
  int amountLeft = 500;
  bool canTrigger = true;
  bool videoUnlock = false;
  int entered = 0;
  int left = 0;
  // Payments in order, as amount and whether coins pay for it; a video payment arrives with false.
  std::vector<std::pair<int, bool>> received;
  template <class V>
  void Fields(V&) {}
  bool AddCoins(int amt, bool useCoins) override {
    received.emplace_back(amt, useCoins);
    // Not held at zero, so a payment larger than the need would show up as a negative amount. True
    // tells the payer that the sink is full.
    amountLeft -= amt;
    return amountLeft <= 0;
  }
  void EnterArea() override { ++entered; }
  void LeaveArea() override { ++left; }
  bool CanTrigger() override { return canTrigger; }
  int GetAmountLeft() override { return amountLeft; }
  bool HasVideoUnlock() override { return videoUnlock; }
};
BISTRO_COMPONENT_IMPL(TestSink)

class TestTipsPad final : public Component, public IVideoCollector {
  BISTRO_COMPONENT(TestTipsPad)
 public:
  int entered = 0;
  int left = 0;
  template <class V>
  void Fields(V&) {}
  void EnterArea() override { ++entered; }
  void LeaveArea() override { ++left; }
  bool CanTrigger() override { return true; }
  void ShowUI() override {}
  void HideUI() override {}
};
BISTRO_COMPONENT_IMPL(TestTipsPad)

// The free-unlock popup as the scene has it: a popup with a video and a close button.
VideoUpgradeManager* FreeUnlockOffer(World& world) {
  GameObject* root = world.CreateGameObject("FreeUnlock");
  GameObject* popup = world.CreateGameObject("Popup", &root->transform());
  popup->SetActive(false);
  GameObject* video = world.CreateGameObject("Video", &popup->transform());
  GameObject* close = world.CreateGameObject("Close", &popup->transform());
  // Switched off while it is put together, so the manager wakes with its popup and buttons already
  // set. Adding it to an active object would wake it with empty fields.
  root->SetActive(false);
  auto* offer = root->AddComponent<VideoUpgradeManager>();
  offer->popup = popup;
  offer->rvButton = video->AddComponent<ui::Button>();
  offer->closeButton = close->AddComponent<ui::Button>();
  root->SetActive(true);
  return offer;
}

class PlayerBuyingTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    dist.readyByDefault = false;  // a video is ready only where a test says so
    Distribution::Use(&dist);
    wallet = world->CreateGameObject("Wallet")->AddComponent<CoinCount>();
    recorder = feedback;
    cook = Carrier(5, true);
    // Sinks are created at the origin, so the cook stands away from them, and contact comes from
    // Enter and Leave. The coin test relies on this spot for its starting point.
    cook->transform().SetPosition({0, 0, -4});
  }
  template <class S = TestSink>
  S* Sink(int amount, const std::string& name = "Pad") {
    GameObject* g = world->CreateGameObject(name);
    g->AddComponent<BoxCollider>()->isTrigger = true;
    auto* s = g->AddComponent<S>();
    s->amountLeft = amount;
    return s;
  }
  Collider& VolumeOf(Component* c) { return *c->GetComponent<Collider>(); }
  void Enter(Component* c) { cook->OnTriggerEnter(VolumeOf(c)); }
  void Leave(Component* c) { cook->OnTriggerExit(VolumeOf(c)); }
  // Stay calls; the amounts poured, in order.
  std::vector<int> Pours(TestSink* s, int steps) {
    // Remembering the log's length first leaves out earlier pours, so a test can ask step by step.
    // An empty result means that no pour happened in these steps.
    size_t before = s->received.size();
    Stay(cook, s, steps);
    std::vector<int> out;
    for (size_t i = before; i < s->received.size(); ++i) out.push_back(s->received[i].first);
    return out;
  }

  void TearDown() override {
    // The world is taken down while the fake service is still installed; after that the global
    // pointer is cleared, before dist itself is destroyed with the fixture.
    ItemsFixture::TearDown();
    Distribution::Use(nullptr);
  }

  FakeDistributionSdk dist;
  CoinCount* wallet = nullptr;
  FeedbackRecorder record;
  FeedbackRecorder* feedback = &record;
  Player* cook = nullptr;
};

// The amount per pour at the start of a step, and how much one step should add to it.
struct GrowthCase {
  float before;
  float growth;
};

class PourAcceleration : public PlayerBuyingTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(PourAcceleration, GrowthPerStepByTheAmountAfterTheFirstThirtieth) {
  TestSink* s = Sink(100000);
  wallet->SetCount(100000);
  Enter(s);
  cook->unlockTimer = 10;  // no pour: only the growth is measured
  cook->coinsPerFrame = GetParam().before;
  Stay(cook, s);
  // The band is picked after the first 1/30 has been added. From 1.96 the amount reaches 1.993,
  // still under 2, and gains no more; from 1.97 it reaches 2.003 and gains another 1/15, 0.1 in
  // all. The pairs 5.9 and 5.97, and 17.9 and 17.97, straddle 6 and 18 in the same way.
  EXPECT_NEAR(cook->coinsPerFrame - GetParam().before, GetParam().growth, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, PourAcceleration,
                         ::testing::Values(GrowthCase{1.0f, 1 / 30.0f}, GrowthCase{1.96f, 1 / 30.0f},
                                           GrowthCase{1.97f, 0.1f}, GrowthCase{5.9f, 0.1f},
                                           GrowthCase{5.97f, 1 / 30.0f + 0.2f}, GrowthCase{17.9f, 1 / 30.0f + 0.2f},
                                           GrowthCase{17.97f, 1 / 30.0f + 0.5f}, GrowthCase{40.0f, 1 / 30.0f + 0.5f}));

TEST_F(PlayerBuyingTest, ThePauseShrinksByASixHundredthPerStepToAFloor) {
  TestSink* s = Sink(100000);
  Enter(s);
  EXPECT_FLOAT_EQ(cook->spedUpUnlockDelay, 0.14f);
  Stay(cook, s);
  EXPECT_NEAR(cook->spedUpUnlockDelay, 0.14f - 1 / 600.0f, 1e-6f);
  Stay(cook, s, 59);
  // Sixty steps in all take off 60/600 = 0.1, so 0.14 has just come down to 0.04. The hundred
  // steps after that show that it goes no lower.
  EXPECT_NEAR(cook->spedUpUnlockDelay, 0.04f, 1e-5f);
  Stay(cook, s, 100);
  EXPECT_FLOAT_EQ(cook->spedUpUnlockDelay, 0.04f);
}

TEST_F(PlayerBuyingTest, HundredCoinsIntoAFiveHundredSink) {
  wallet->SetCount(100);
  TestSink* s = Sink(500);
  Enter(s);
  EXPECT_TRUE(cook->isBuying);
  EXPECT_EQ(s->entered, 1);
  EXPECT_EQ(Pours(s, 1), std::vector<int>{1}) << "the timer starts at 0: the first step pours";
  EXPECT_EQ(feedback->steps.back(), "ad haptic buying");
  std::vector<int> amounts = {1};
  std::vector<int> stepsOfPours = {0};
  // The step limit ends the loop if pouring ever stalls with coins still in the wallet, so the
  // test fails instead of hanging.
  for (int step = 1; step < 2000 && wallet->GetCoins() > 0; ++step)
    for (int a : Pours(s, 1)) {
      amounts.push_back(a);
      stepsOfPours.push_back(step);
    }
  EXPECT_EQ(wallet->GetCoins(), 0);
  // The default of -1 tells a saved balance of 0 from one that was never written.
  EXPECT_EQ(Prefs::GetInt("CoinCount", -1), 0);
  EXPECT_EQ(s->amountLeft, 400);
  EXPECT_TRUE(cook->isBuying);
  // every pour but the last (cut to the balance) is at least as big as the one before
  EXPECT_TRUE(std::is_sorted(amounts.begin(), amounts.end() - 1));
  // The last pour is cut to what remained in the wallet, so the one before it shows how far the
  // amount had climbed.
  EXPECT_GT(amounts[amounts.size() - 2], 6);
  // the pauses shorten from 7 steps (0.14 s) to 2 (the 0.04 s floor)
  std::vector<int> gaps;
  for (size_t i = 1; i < stepsOfPours.size(); ++i) gaps.push_back(stepsOfPours[i] - stepsOfPours[i - 1]);
  EXPECT_EQ(gaps.front(), 7);
  // Read backwards the gaps must not fall, which means that forwards no pause is longer than the
  // one before it.
  EXPECT_TRUE(std::is_sorted(gaps.rbegin(), gaps.rend()));
  EXPECT_EQ(gaps.back(), 2);

  Stay(cook, s, 20);  // nothing to pour: the pour stays due
  EXPECT_EQ(s->amountLeft, 400);
  EXPECT_TRUE(Player::TimerDue(cook->unlockTimer));
  wallet->AddCoins(50);
  const std::vector<int> resumed = Pours(s, 1);
  ASSERT_EQ(resumed.size(), 1u) << "pours again on the next step";
  // A pour is the whole part of coinsPerFrame, limited by the balance: 8.7 would pour 8, and
  // anything above 50 pours the 50 just added.
  EXPECT_EQ(resumed[0], std::min(50, math::TruncateToInt(cook->coinsPerFrame)));
}

TEST_F(PlayerBuyingTest, PoursClimbPastTwoSixAndEighteen) {
  wallet->SetCount(100000);
  TestSink* s = Sink(100000);
  Enter(s);
  std::vector<int> all = Pours(s, 400);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), 1);
  bool over2 = false, over6 = false, over18 = false;
  for (int a : all) over2 |= a > 2, over6 |= a > 6, over18 |= a > 18;
  EXPECT_TRUE(over2 && over6 && over18);
  // Wallet and sink are both far larger than 400 steps can use up, so no pour is cut short and the
  // whole list must rise, its last entry included.
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST_F(PlayerBuyingTest, ASmallSinkTakesExactlyWhatItNeedsAndStopsBuying) {
  wallet->SetCount(100);
  TestSink* s = Sink(3);
  Enter(s);
  // Ten per pour against a need of 3: the pour is cut to 3 and leaves 97 of 100 coins. The sink
  // then reports itself full, which ends buying although the cook has not stepped off.
  cook->coinsPerFrame = 10;
  EXPECT_EQ(Pours(s, 1), std::vector<int>{3});
  EXPECT_FALSE(cook->isBuying);
  EXPECT_EQ(wallet->GetCoins(), 97);
  EXPECT_TRUE(Pours(s, 30).empty());
}

TEST_F(PlayerBuyingTest, LeavingAndReEnteringRestartsAtOneCoin) {
  wallet->SetCount(100000);
  TestSink* s = Sink(100000);
  Enter(s);
  Pours(s, 200);
  EXPECT_GT(cook->coinsPerFrame, 10);
  Leave(s);
  EXPECT_FALSE(cook->isBuying);
  EXPECT_EQ(cook->buyingFrom.Get(), nullptr);
  EXPECT_EQ(s->left, 1);
  EXPECT_FLOAT_EQ(cook->coinsPerFrame, 1);
  EXPECT_TRUE(Pours(s, 10).empty()) << "not buying once off the sink";
  Enter(s);
  // Cancels any pause left from the earlier pours, so the next step is sure to pour and shows the
  // restarted amount.
  cook->unlockTimer = 0;
  EXPECT_EQ(Pours(s, 1), std::vector<int>{1});
}

TEST_F(PlayerBuyingTest, TestModeAddsOneMorePerStep) {
  SDKManager::TestMode = true;
  TestSink* s = Sink(100000);
  Enter(s);
  cook->unlockTimer = 10;
  Stay(cook, s);
  // From 1 the normal step adds 1/30 and test mode adds 1, giving 2.033. Test mode's coin does not
  // count when the band is picked, or passing 2 would have added another 1/15.
  EXPECT_NEAR(cook->coinsPerFrame, 1 + 1 / 30.0f + 1, 1e-5f);
}

TEST_F(PlayerBuyingTest, ACoinFliesOnlyToASinkWithASphere) {
  GameObject* coinTemplate = world->CreateTemplate("SpendCoin");
  cook->spendCoinPrefab = coinTemplate;
  wallet->SetCount(100);
  // Flying coins are found by name among the root objects. The template has the same name but is
  // not among them, as the count of 0 for the plain sink shows.
  auto count = [&] {
    int n = 0;
    for (GameObject* r : world->AllRoots()) n += r->name == "SpendCoin";
    return n;
  };
  TestSink* plain = Sink(50, "Plain");
  Enter(plain);
  Pours(plain, 1);
  EXPECT_EQ(count(), 0);
  Leave(plain);

  TestSink* pad = Sink(50, "Pad");
  pad->transform().SetPosition({3, 0, 0});
  pad->transform().SetEulerAngles({0, 90, 0});  // forward is +x, right is -z
  auto* sphere = pad->gameObject().AddComponent<SphereCollider>();
  sphere->isTrigger = true;
  // The centre is in the pad's own space. Turned by 90 degrees, 2 forward becomes +2 in x and 1 to
  // the right becomes -1 in z, so from (3, 0, 0) the coin should land at (5, 0, -1).
  sphere->center = {1, 0, 2};
  Enter(pad);
  cook->unlockTimer = 0;
  Pours(pad, 1);
  ASSERT_EQ(count(), 1);
  GameObject* coin = nullptr;
  for (GameObject* r : world->AllRoots())
    if (r->name == "SpendCoin") coin = r;
  // The coin starts one unit above the cook, who stands at (0, 0, -4).
  EXPECT_TRUE(math::ApproxEqual(coin->transform().position(), {0, 1, -4}))
      << coin->transform().position().x << " " << coin->transform().position().y << " " << coin->transform().position().z;
  // The coin is destroyed when it lands, which would leave a plain pointer dangling; the Ref turns
  // empty instead, and that ends the loop below.
  Ref<GameObject> flying(coin);
  float highest = -10;
  Vector3 last{};
  RunUntil(
      [&] {
        if (GameObject* g = flying.Get()) {
          highest = std::max(highest, g->transform().position().y);
          // The position has to be noted while the coin exists, so the last value kept is from
          // just before landing. The small time step keeps it close to the target.
          last = g->transform().position();
        }
        return !flying;
      },
      1.0f, 0.005f);
  EXPECT_FALSE(flying);
  // The path is an arc: from height 1 it rises to about 1.5 and then drops to 0.
  EXPECT_NEAR(highest, 1.5f, 0.05f);
  // the pad's centre at the sink's height: position + forward * 2 + right * 1
  EXPECT_NEAR(last.x, 5, 1e-3f);
  EXPECT_NEAR(last.z, -1, 1e-3f);
  EXPECT_NEAR(last.y, 0, 0.15f);  // seen a frame before it lands
}

TEST_F(PlayerBuyingTest, AVideoOfferHoldsThePourUntilClosedOrPaid) {
  VideoUpgradeManager* offer = FreeUnlockOffer(*world);
  dist.ready["gift_mfzs"] = true;  // only the free-unlock video
  wallet->SetCount(20);
  // 20 coins against a price of 80: the wallet falls short, which is one of the conditions for the
  // offer.
  TestSink* s = Sink(80);
  s->videoUnlock = true;
  Enter(s);
  EXPECT_TRUE(offer->showing()) << "the free-unlock video is the one asked for";
  EXPECT_FALSE(cook->canUseCoin);
  EXPECT_TRUE(Pours(s, 20).empty());
  offer->closeButton->Click();
  EXPECT_FALSE(offer->showing());
  EXPECT_TRUE(cook->canUseCoin);
  EXPECT_FALSE(Pours(s, 1).empty());

  Leave(s);
  Enter(s);
  ASSERT_TRUE(offer->showing());
  // Taken before the video, because the reward must equal what the sink still needs at this
  // moment, not its first price of 80.
  const int coins = wallet->GetCoins();
  const int left = s->amountLeft;
  offer->rvButton->Click();
  ASSERT_EQ(dist.Opens("gift_mfzs"), 1);
  ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
  EXPECT_EQ(s->received.back(), std::make_pair(left, false));
  EXPECT_EQ(wallet->GetCoins(), coins) << "the video pays, not the wallet";
  EXPECT_EQ(ServiceStats::Of(*world).coinsPaidForFree, left);
  EXPECT_FALSE(cook->isBuying);
  EXPECT_TRUE(cook->canUseCoin);
  EXPECT_FALSE(offer->showing());

  Leave(s);
  // The video has paid the sink off, so it needs a price again before a new entry can bring up the
  // offer.
  s->amountLeft = 80;
  Enter(s);
  Leave(s);  // off the sink with the offer open: it is hidden
  EXPECT_FALSE(offer->showing());
}

TEST_F(PlayerBuyingTest, AFailedVideoPaysNothingAndTheOfferStays) {
  VideoUpgradeManager* offer = FreeUnlockOffer(*world);
  dist.ready["gift_mfzs"] = true;
  wallet->SetCount(5);
  TestSink* s = Sink(80);
  s->videoUnlock = true;
  Enter(s);
  offer->rvButton->Click();
  ASSERT_TRUE(dist.FinishVideo(AdResult::Failed));
  EXPECT_EQ(s->amountLeft, 80);
  EXPECT_TRUE(offer->showing());
  // The cook stays held as well, so coins do not start to flow while the offer is still open.
  EXPECT_FALSE(cook->canUseCoin);
}

TEST_F(PlayerBuyingTest, AnOfferOnScreenForOneSinkLeavesAnotherPouring) {
  VideoUpgradeManager* offer = FreeUnlockOffer(*world);
  dist.ready["gift_mfzs"] = true;
  wallet->SetCount(5);
  TestSink* first = Sink(80, "PadA");
  TestSink* second = Sink(90, "PadB");
  first->videoUnlock = second->videoUnlock = true;
  Enter(first);
  ASSERT_TRUE(offer->showing());
  // Buying moves on to the second pad while the offer still belongs to the first. The reward has
  // to go to the pad that raised the offer: PadA drops from 80 to 0 and PadB keeps its 90.
  Enter(second);  // overlapping pads: the offer on screen is the first's
  EXPECT_TRUE(cook->canUseCoin);
  offer->rvButton->Click();
  ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
  EXPECT_EQ(first->amountLeft, 0);
  EXPECT_EQ(second->amountLeft, 90);
}

TEST_F(PlayerBuyingTest, NoOfferWithoutAReadyVideoOrWithEnoughCoins) {
  VideoUpgradeManager* offer = FreeUnlockOffer(*world);
  dist.ready["gift_mfzs"] = true;
  TestSink* s = Sink(80);
  s->videoUnlock = true;
  wallet->SetCount(80);
  Enter(s);  // enough coins
  dist.ready["gift_mfzs"] = false;
  // 10 coins are short of 80, so on this second entry it is the missing video alone that keeps the
  // offer away.
  wallet->SetCount(10);
  Leave(s);
  Enter(s);  // not ready
  EXPECT_FALSE(offer->showing());
  EXPECT_TRUE(cook->canUseCoin);
  EXPECT_FALSE(Pours(s, 1).empty());
}

TEST_F(PlayerBuyingTest, TheExitPadGetsAnEmptyPourOnEntry) {
  GameObject* g = world->CreateGameObject("Exit");
  g->AddComponent<BoxCollider>()->isTrigger = true;
  auto* pad = g->AddComponent<LevelCompleteUnlockArea>();
  pad->amtLeft = 10;
  const std::string saved = pad->BuildSavePrefix() + UnlockArea::kAmtLeftKey;
  ASSERT_FALSE(Prefs::HasKey(saved));
  Enter(pad);
  // The key was absent before the entry, so finding it now proves that a payment call was made.
  // The value is still 10, so the call carried no coins.
  EXPECT_EQ(Prefs::GetInt(saved, -1), 10) << "re-tried with nothing poured";
  EXPECT_FALSE(pad->IsOpened());
}

TEST_F(PlayerBuyingTest, ARefusingSinkStartsNoBuying) {
  wallet->SetCount(100);
  TestSink* s = Sink(50);
  s->canTrigger = false;
  // The refusal comes before EnterArea, so the sink is not even told that someone came.
  Enter(s);
  EXPECT_FALSE(cook->isBuying);
  EXPECT_EQ(s->entered, 0);
  EXPECT_TRUE(Pours(s, 10).empty());
}

TEST_F(PlayerBuyingTest, PoursOnlyIntoTheSinkItIsBuyingFrom) {
  wallet->SetCount(100);
  TestSink* a = Sink(50, "A");
  TestSink* b = Sink(50, "B");
  Enter(a);
  // The cook never left the first sink, yet the newest entry wins. Staying on the first then pours
  // nothing, although the trigger still overlaps.
  Enter(b);  // b is now the one
  EXPECT_TRUE(Pours(a, 10).empty());
  EXPECT_FALSE(Pours(b, 1).empty());
}

TEST_F(PlayerBuyingTest, OtherCarriersIgnoreSinks) {
  wallet->SetCount(100);
  Player* waiter = Carrier();
  TestSink* s = Sink(50);
  waiter->OnTriggerEnter(VolumeOf(s));
  // Both flags are forced on, so the empty log cannot be put down to the waiter merely not being
  // in a buying state.
  waiter->isBuying = true;
  waiter->canUseCoin = true;
  Stay(waiter, s, 10);
  EXPECT_TRUE(s->received.empty());
  EXPECT_EQ(s->entered, 0);
}

TEST_F(PlayerBuyingTest, TipsPadStartsAndEndsBuying) {
  GameObject* g = world->CreateGameObject("Tips");
  g->AddComponent<BoxCollider>()->isTrigger = true;
  auto* tips = g->AddComponent<TestTipsPad>();
  cook->OnTriggerEnter(*g->GetComponent<Collider>());
  EXPECT_TRUE(cook->isBuying);
  // A tips pad takes no coins, but it is still recorded as the object being bought from, and
  // leaving it ends buying just as with a coin sink.
  EXPECT_EQ(cook->buyingFrom.Get(), g);
  EXPECT_EQ(tips->entered, 1);
  cook->OnTriggerExit(*g->GetComponent<Collider>());
  EXPECT_FALSE(cook->isBuying);
  EXPECT_EQ(tips->left, 1);
}

}  // namespace
}  // namespace bistro::testing
