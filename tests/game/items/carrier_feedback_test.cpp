#include "game/items/carrier_feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_audio_service.h"
#include "engine/engine_components.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/sound_manager.h"
#include "game/register.h"
#include "items_fixture.h"
#include "platform/haptics.h"
#include "platform/recording_haptics.h"
#include "shipped_templates.h"

namespace bistro::testing {
namespace {

// A carrier, the feedback step and the shipped sound manager with the built-in clips.
class CarrierFeedbackTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    Audio::Use(&audio);
    Haptics::Use(&haptics);
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterPresentationComponents(ComponentRegistry::Global());
    GameObject* tpl = LoadShipped("Services/SoundManager");
    ASSERT_NE(tpl, nullptr);
    world->Instantiate(*tpl, math::kZero, math::kIdentity);
    GameObject* managers = world->CreateGameObject("Managers");
    managers->AddComponent<HapticManager>();
    feedback = managers->AddComponent<CarrierFeedback>();
  }
  void TearDown() override {
    ItemsFixture::TearDown();
    Haptics::Use(nullptr);
    Audio::Use(nullptr);
  }
  std::vector<std::string> Clips() const {
    std::vector<std::string> out;
    for (const PlayRecord& p : audio.plays())
      if (!p.loop) out.push_back(p.clip);
    return out;
  }

  NullAudioService audio;
  RecordingHaptics haptics;
  CarrierFeedback* feedback = nullptr;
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
  EXPECT_EQ(ICarrierFeedback::Instance.Get(), feedback);
  audio.ClearRecord();
  p->pickupTrigger = c.pickup;
  p->dropTrigger = c.drop;
  p->buyingTrigger = c.buying;
  p->hapticTrigger = c.haptic;
  p->adTrigger = true;
  feedback->EndOfStay(*p);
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

}  // namespace
}  // namespace bistro::testing
