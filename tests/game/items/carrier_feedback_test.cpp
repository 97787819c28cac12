#include "game/items/carrier_feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_audio_service.h"
#include "engine/engine_components.h"
#include "game/items/main_player.h"
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/no_ads_side_button.h"
#include "game/monetization/zendle_helper.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/sound_manager.h"
#include "game/register.h"
#include "items_fixture.h"
#include "platform/fake_publisher_sdk.h"
#include "platform/haptics.h"
#include "platform/recording_haptics.h"
#include "shipped_templates.h"

namespace bistro::testing {
namespace {

// A carrier, the vibrations, the shipped sound manager with the built-in
// clips and a fake publisher SDK that records the adverts asked for.
class CarrierFeedbackTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    Audio::Use(&audio);
    Haptics::Use(&haptics);
    Publisher::Use(&sdk);
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterPresentationComponents(ComponentRegistry::Global());
    GameObject* tpl = LoadShipped("Services/SoundManager");
    ASSERT_NE(tpl, nullptr);
    world->Instantiate(*tpl, math::kZero, math::kIdentity);
    GameObject* managers = world->CreateGameObject("Managers");
    managers->AddComponent<HapticManager>();
  }
  void TearDown() override {
    ItemsFixture::TearDown();
    Publisher::Use(nullptr);
    Haptics::Use(nullptr);
    Audio::Use(nullptr);
  }
  void Enter(Player* p, Component* volume) { p->OnTriggerEnter(*volume->GetComponent<Collider>()); }
  std::vector<std::string> Clips() const {
    std::vector<std::string> out;
    for (const PlayRecord& p : audio.plays())
      if (!p.loop) out.push_back(p.clip);
    return out;
  }

  NullAudioService audio;
  RecordingHaptics haptics;
  FakePublisherSdk sdk;
};

// One step's raised flags and what the step makes of them.
struct FeedbackCase {
  const char* name;
  bool mainPlayer;
  bool pickup, drop, buying, haptic;
  const char* sound;                       // "" for none
  bool pickupAfter, dropAfter, buyingAfter;  // the flags left for a later step
  size_t vibrations;
};

class FeedbackStep : public CarrierFeedbackTest, public ::testing::WithParamInterface<FeedbackCase> {};

TEST_P(FeedbackStep, PlaysTheFirstSoundThatAppliesAndClearsItsFlag) {
  const FeedbackCase& c = GetParam();
  Player* p = Carrier(5, c.mainPlayer);
  p->canShowAd = false;  // the advert chance of this entry was taken
  audio.ClearRecord();
  p->pickupTrigger = c.pickup;
  p->dropTrigger = c.drop;
  p->buyingTrigger = c.buying;
  p->hapticTrigger = c.haptic;
  p->adTrigger = true;
  CarrierFeedback::EndOfStay(*p);
  EXPECT_TRUE(sdk.interstitials.empty());
  EXPECT_EQ(Clips(), std::string(c.sound).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sound});
  EXPECT_EQ(p->pickupTrigger, c.pickupAfter);
  EXPECT_EQ(p->dropTrigger, c.dropAfter);
  EXPECT_EQ(p->buyingTrigger, c.buyingAfter);
  EXPECT_FALSE(p->hapticTrigger);
  EXPECT_FALSE(p->adTrigger);
  EXPECT_EQ(haptics.impacts.size(), c.vibrations);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeedbackStep,
    ::testing::Values(FeedbackCase{"Pickup", true, true, false, false, true, "pickup", false, false, false, 1},
                      FeedbackCase{"PickupBeforeDrop", true, true, true, true, true, "pickup", false, true, true, 1},
                      FeedbackCase{"DropBeforeBuying", true, false, true, true, false, "drop", false, false, true, 0},
                      FeedbackCase{"Buying", true, false, false, true, true, "spend_coin", false, false, false, 1},
                      FeedbackCase{"NothingRaised", true, false, false, false, false, "", false, false, false, 0},
                      FeedbackCase{"WaiterIsSilent", false, true, true, false, true, "", true, true, false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// At the carrier's own rhythm (one item per 0.15 s at 0.02 s steps) the shipped
// pickup sound has ended before the next item comes, so the run climbs.
TEST_F(CarrierFeedbackTest, PickingUpAPileClimbsInPitchAtTheExchangeRhythm) {
  ItemPool* source = Pool("Source", PoolType::Source, ItemType::Raw, 10);
  Fill(source->stack.Get(), ItemType::Raw, 10);
  Player* p = Carrier(5, true);
  for (int step = 0; step < 60; ++step) {
    Stay(p, source);
    RunFrames(1, kPhysicsStep);
  }
  ASSERT_EQ(p->stack->Count(), 5);
  std::vector<float> pitches;
  for (const PlayRecord& r : audio.PlaysOf("pickup")) pitches.push_back(r.pitch);
  ASSERT_EQ(pitches.size(), 5u);
  for (size_t i = 0; i < pitches.size(); ++i) EXPECT_NEAR(pitches[i], 1 + 0.02f * static_cast<float>(i), 1e-4f) << i;
}

// The advert chance of one entry: asked for once, under the SDK's answers;
// adConditionsMet only when the SDK would show it, and then its completion
// restarts the main character's timer and flashes the no-ads button.
struct AdChanceCase {
  const char* name;
  bool premium, conditionsMet, available, flashSwitch;
  bool showable;
};

class AdChance : public CarrierFeedbackTest, public ::testing::WithParamInterface<AdChanceCase> {};

TEST_P(AdChance, TheFirstActionAsksOnceAndAShowableOneRestartsTheTimer) {
  const AdChanceCase& c = GetParam();
  sdk.premium = c.premium;
  sdk.conditionsMet = c.conditionsMet;
  sdk.interstitialAvailable = c.available;
  ABTestManager::TestingFlashNoAdsButton = c.flashSwitch;
  auto* timer = world->CreateGameObject("Cook")->AddComponent<MainPlayer>();
  auto* button = world->CreateGameObject("NoAds")->AddComponent<NoAdsSideButton>();
  Player* p = Carrier(5, true);
  timer->adTimer = 55;
  sdk.interstitials.clear();
  p->adTrigger = p->hapticTrigger = p->pickupTrigger = true;
  CarrierFeedback::EndOfStay(*p);  // the completion runs before the request returns
  EXPECT_EQ(sdk.interstitials, std::vector<std::string>{"playerTriggerStay"});
  EXPECT_EQ(sdk.interstitialIgnores, std::vector<bool>{false});
  EXPECT_FALSE(p->canShowAd);
  EXPECT_FALSE(ZendleHelper::IsInAd);
  EXPECT_FALSE(p->adConditionsMet) << "cleared by the completion";
  EXPECT_FLOAT_EQ(timer->adTimer, c.showable ? 0 : 55);
  RunSeconds(0.5f);
  EXPECT_EQ(button->transform().localScale().x > 1.2f, c.showable && c.flashSwitch);
  RunSeconds(2.6f);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1) << "three pulses in 3 s";

  p->adTrigger = true;
  CarrierFeedback::EndOfStay(*p);
  EXPECT_EQ(sdk.interstitials.size(), 1u) << "one chance per entry";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdChance,
    ::testing::Values(AdChanceCase{"Showable", false, true, true, false, true},
                      AdChanceCase{"ShowableWithFlash", false, true, true, true, true},
                      AdChanceCase{"PremiumNeverMeetsTheConditions", true, true, true, true, false},
                      AdChanceCase{"TooSoon", false, false, true, true, false},
                      AdChanceCase{"NoneAvailable", false, true, false, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Handing three dishes to a table asks once; leaving and coming back asks
// again; standing with nothing to do, or dumping into a bin, asks nothing.
TEST_F(CarrierFeedbackTest, AStationAsksForOneAdvertPerVisitAndOnlyOnAnAction) {
  ItemPool* table = Pool("Table", PoolType::Sink, ItemType::Cooked, 6);
  GarbageCan* bin = Bin();
  Player* cook = Carrier(6, true);
  cook->pickupDelay = 0;
  Fill(cook->stack.Get(), ItemType::Cooked, 4);

  Enter(cook, table);
  Stay(cook, table, 3);
  EXPECT_EQ(table->Count(), 3);
  EXPECT_EQ(sdk.interstitials, std::vector<std::string>{"playerTriggerStay"});

  Enter(cook, table);
  Stay(cook, table);
  EXPECT_EQ(sdk.interstitials.size(), 2u) << "a new visit, a new chance";

  Fill(table->stack.Get(), ItemType::Cooked, 2);  // full now: nothing to give
  Enter(cook, table);
  audio.ClearRecord();
  haptics.impacts.clear();
  Stay(cook, table, 10);
  EXPECT_EQ(sdk.interstitials.size(), 2u) << "standing without acting";
  EXPECT_TRUE(Clips().empty());
  EXPECT_TRUE(haptics.impacts.empty());

  Fill(cook->stack.Get(), ItemType::Raw, 1);
  Enter(cook, bin);  // a bin is no station: it does not arm the chance either
  cook->canShowAd = true;
  Stay(cook, bin);
  EXPECT_EQ(cook->stack->Count(), 0);
  EXPECT_EQ(sdk.interstitials.size(), 2u) << "a dump is no advert chance";
  EXPECT_TRUE(Clips().empty()) << "and plays no sound";
  EXPECT_EQ(haptics.impacts, std::vector<HapticImpact>{HapticImpact::Light});
}

// While a video plays (the facade's IsInAd) every carrier's exchange stands
// still; its end lets them go on where they were.
TEST_F(CarrierFeedbackTest, ExchangesWaitForAVideoToEnd) {
  ItemPool* source = Pool("Source", PoolType::Source, ItemType::Raw, 5);
  Fill(source->stack.Get(), ItemType::Raw, 5);
  Player* cook = Carrier(5, true);
  Player* waiter = Carrier(5, false);
  sdk.rewardedResult.reset();  // the video runs until it is finished below
  bool earned = false;
  ZendleHelper::ShowUnPausedRewardedVideo([&](bool e) { earned = e; }, "DailyRVButton");
  ASSERT_TRUE(ZendleHelper::IsInAd);
  for (int i = 0; i < 30; ++i) {
    Stay(cook, source);
    Stay(waiter, source);
  }
  EXPECT_EQ(source->Count(), 5);
  ASSERT_TRUE(sdk.FinishRewardedVideo(true));
  EXPECT_TRUE(earned);
  EXPECT_FALSE(ZendleHelper::IsInAd);
  Stay(cook, source);
  Stay(waiter, source);
  EXPECT_EQ(source->Count(), 3);
}

}  // namespace
}  // namespace bistro::testing
