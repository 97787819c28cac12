/*
 * Checks the delay before the first interstitial: play time adds up in firstAdTimer until it
 * reaches the threshold, and the saved hasShownFirstAd key lifts the wait. The fixture points
 * Prefs at an in-memory store and Publisher at a fake SDK, so the tests can read back what was
 * saved and which placements were requested. Saved keys are put in place before Manager() creates
 * the component and runs its first frame.
 */
#include "game/monetization/custom_ad_manager.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/store/prefs.h"
#include "engine/store/prefs_store.h"
#include "platform/fake_publisher_sdk.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class CustomAdManagerTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    store = PrefsStore::OpenMemory();
    Prefs::Use(store.get());
    Publisher::Use(&sdk);
  }
  // The world goes first, while the store and the fake SDK are still installed for components
  // being destroyed. Both globals are then cleared before the members they point to die.
  void TearDown() override {
    world.reset();
    Publisher::Use(nullptr);
    Prefs::Use(nullptr);
    WorldFixture::TearDown();
  }
  CustomAdManager* Manager() {
    auto* m = world->CreateGameObject("CustomAdManager")->AddComponent<CustomAdManager>();
    RunFrames(1, 0);  // its start, no play time yet
    return m;
  }
  std::unique_ptr<PrefsStore> store;
  FakePublisherSdk sdk;
};

// Play time is counted unscaled: a paused game still counts.
TEST_F(CustomAdManagerTest, TheFirstAdWaitsForTwoMinutesOfPlay) {
  struct Case {
    float seconds;
    bool shows;
  } cases[] = {{119, false}, {120, true}};
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    sdk.interstitials.clear();
    CustomAdManager* m = Manager();
    Time::timeScale = 0;
    // Four frames a second: 119 s is 476 frames and 120 s is 480. A step of 0.25 has an exact
    // float value, so the sum lands exactly on the boundary.
    RunFrames(static_cast<int>(c.seconds * 4), 0.25f);
    Time::timeScale = 1;
    EXPECT_FLOAT_EQ(m->firstAdTimer, c.seconds);
    LogCapture log;
    int completions = 0;
    m->ShowInterstitial([&] { ++completions; });
    EXPECT_EQ(log.Contains("not enough time for first ad ever: 119/120"), !c.shows);
    EXPECT_EQ(completions, c.shows ? 1 : 0) << "before the delay the completion is not called";
    EXPECT_EQ(sdk.interstitials, c.shows ? std::vector<std::string>{"customAdManager"} : std::vector<std::string>{});
    EXPECT_EQ(Prefs::GetInt("hasShownFirstAd"), c.shows ? 1 : 0);
    EXPECT_EQ(m->hasShownFirstAd, c.shows);
    world->Destroy(&m->gameObject());
    RunFrames(1);
  }
}

TEST_F(CustomAdManagerTest, AFirstAdShownInAnEarlierRunOrTheTimerTurnedOffLetsAdsThroughAtOnce) {
  Prefs::SetInt("hasShownFirstAd", 1);
  CustomAdManager* m = Manager();
  EXPECT_EQ(CustomAdManager::Instance.Get(), m);
  RunFrames(10);
  EXPECT_FLOAT_EQ(m->firstAdTimer, 0) << "no longer counting";
  m->ShowInterstitial(nullptr);
  EXPECT_EQ(sdk.interstitials.size(), 1u);

  // Wiping the key would make a new manager wait again. DisableCustomFirstAdTimer writes the key
  // and sets the threshold to 0, so an ad passes with no play time. The fake still holds the first
  // request, hence 2 below.
  Prefs::DeleteAll();
  CustomAdManager* fresh = Manager();
  EXPECT_EQ(CustomAdManager::Instance.Get(), fresh) << "the last one made";
  fresh->DisableCustomFirstAdTimer();
  EXPECT_EQ(Prefs::GetInt("hasShownFirstAd"), 1);
  EXPECT_FLOAT_EQ(fresh->timeBeforeFirstAd, 0);
  fresh->ShowInterstitial(nullptr);
  EXPECT_EQ(sdk.interstitials.size(), 2u);
}

}  // namespace
}  // namespace bistro::testing
