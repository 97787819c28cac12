// The cook's timed interstitial (switch TestingAdFreqMoon): asked for past 80
// game seconds, again every 10 s while none is showable, and 80 s after one
// that the SDK was ready to show.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/items/main_player.h"
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/no_ads_side_button.h"
#include "game/monetization/zendle_helper.h"
#include "platform/fake_publisher_sdk.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class MainPlayerAdTimerTest : public WorldFixture {
 protected:
  static constexpr float kFrame = 0.25f;

  void SetUp() override {
    WorldFixture::SetUp();
    Publisher::Use(&sdk);
    cook = world->CreateGameObject("Cook")->AddComponent<MainPlayer>();
    RunFrames(1, 0);
  }
  void TearDown() override {
    world.reset();
    Publisher::Use(nullptr);
    WorldFixture::TearDown();
  }
  // Plays `seconds` of game time; the game times (from now) at which an "AdTimer" request was made.
  std::vector<float> Play(float seconds) {
    std::vector<float> at;
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 1; i <= frames; ++i) {
      const size_t before = sdk.interstitials.size();
      RunFrames(1, kFrame);
      for (size_t k = before; k < sdk.interstitials.size(); ++k) {
        EXPECT_EQ(sdk.interstitials[k], "AdTimer");
        at.push_back(i * kFrame);
      }
    }
    return at;
  }
  FakePublisherSdk sdk;
  MainPlayer* cook = nullptr;
};

TEST_F(MainPlayerAdTimerTest, WithTheSwitchOffNoTimedRequestIsMade) {
  EXPECT_TRUE(Play(200).empty());
  EXPECT_FLOAT_EQ(cook->adTimer, 200);
}

struct TimerCase {
  const char* name;
  bool premium, conditionsMet, available;
  std::vector<float> requests;  // in the first 200 s
};

// At 0.25 s frames: the first frame past 80 s, then the first past 70 + 10 s each time.
std::vector<float> EveryTenAfterEighty() {
  std::vector<float> at;
  for (float t = 80.25f; t <= 200; t += 10.25f) at.push_back(t);
  return at;
}

class TimedRequests : public MainPlayerAdTimerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimedRequests, ComeAt80SecondsThenEvery10UntilOneIsShowable) {
  const TimerCase& c = GetParam();
  ABTestManager::TestingAdFreqMoon = true;
  sdk.premium = c.premium;
  sdk.conditionsMet = c.conditionsMet;
  sdk.interstitialAvailable = c.available;
  EXPECT_EQ(Play(200), c.requests);
  EXPECT_FALSE(cook->showingInterstitial) << "every request ended";
  EXPECT_FALSE(cook->adConditionsMet);
  EXPECT_FALSE(ZendleHelper::IsInAd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimedRequests,
    ::testing::Values(
        TimerCase{"NoneAvailable", false, true, false, EveryTenAfterEighty()},
        TimerCase{"PremiumKeepsAsking", true, true, true, EveryTenAfterEighty()},
        TimerCase{"TooSoonKeepsAsking", false, false, true, EveryTenAfterEighty()},
        TimerCase{"ShowableRestartsTheCount", false, true, true, {80.25f, 160.5f}}),
    [](const auto& p) { return std::string(p.param.name); });

// The first showable request comes after two unshowable ones: the count
// starts over from it and the no-ads button flashes.
TEST_F(MainPlayerAdTimerTest, AShowableRequestRestartsTheCountAndFlashesTheButton) {
  ABTestManager::TestingAdFreqMoon = true;
  ABTestManager::TestingFlashNoAdsButton = true;
  auto* button = world->CreateGameObject("NoAds")->AddComponent<NoAdsSideButton>();
  EXPECT_EQ(Play(95), (std::vector<float>{80.25f, 90.5f}));
  sdk.conditionsMet = sdk.interstitialAvailable = true;
  EXPECT_EQ(Play(6), std::vector<float>{5.75f});
  EXPECT_FLOAT_EQ(cook->adTimer, 0.25f) << "counting again from 0";
  float largest = 0;
  for (int i = 0; i < 4; ++i) {
    RunFrames(1, kFrame);
    largest = std::max(largest, button->transform().localScale().x);
  }
  EXPECT_NEAR(largest, 1.35f, 1e-3f) << "flashing";
  EXPECT_TRUE(Play(78.75f).empty());  // the timer at 80 s: not past it yet
  EXPECT_EQ(Play(1), std::vector<float>{0.25f});
}

}  // namespace
}  // namespace bistro::testing
