// The ad facade: IsInAd while an advert is asked for, one completion per
// request, the game's time scale kept.
#include "game/monetization/zendle_helper.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/core/time.h"
#include "game/edition/sdk_manager.h"
#include "game/monetization/publisher_video_route.h"
#include "platform/desktop_publisher_sdk.h"
#include "platform/fake_distribution_sdk.h"
#include "platform/fake_publisher_sdk.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class ZendleHelperTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    settings.sdkInitDelay = 0;
    sdk = std::make_unique<DesktopPublisherSdk>(settings, "");
    sdk->Update(0.1);
    Publisher::Use(sdk.get());
    InstallPublisherVideoRoute();
    Distribution::Use(&dist);
  }
  void TearDown() override {
    Publisher::Use(nullptr);
    WorldFixture::TearDown();
    Distribution::Use(nullptr);
  }
  // The distribution bridge, whose open videos pause the game.
  void StartBridge() { world->CreateGameObject("SDKManager")->AddComponent<SDKManager>(); }
  SettingsData settings;
  std::unique_ptr<DesktopPublisherSdk> sdk;
  FakeDistributionSdk dist;
};

TEST_F(ZendleHelperTest, AnInterstitialHasCompletedWhenTheCallReturns) {
  struct Case {
    bool premium;
    float timeScale;
  } cases[] = {{false, 1}, {true, 1}, {false, 0.5f}};
  for (const Case& c : cases) {
    if (c.premium) sdk->EnablePremium();
    Time::timeScale = c.timeScale;
    std::vector<bool> inAdDuringCompletion;
    ZendleHelper::ShowUnPausedInterstitial([&] { inAdDuringCompletion.push_back(ZendleHelper::IsInAd); }, false,
                                           "upgradable");
    EXPECT_EQ(inAdDuringCompletion, std::vector<bool>{false}) << c.premium;
    EXPECT_FALSE(ZendleHelper::IsInAd);
    EXPECT_FLOAT_EQ(Time::timeScale, c.timeScale);
  }
  ZendleHelper::ShowUnPausedInterstitial(nullptr, false, "AdTimer");  // no completion given
  EXPECT_FALSE(ZendleHelper::IsInAd);
}

// Through the bridge (the rewarded type is its placement id): the video pauses
// the game while it plays; the facade puts the game's own speed back at once
// and lowers IsInAd when it ends.
TEST_F(ZendleHelperTest, ARewardedVideoKeepsTheTimeScaleAndEndsOnceWithItsResult) {
  StartBridge();
  struct Case {
    bool succeeds;
    float timeScale;
  } cases[] = {{true, 1}, {false, 1}, {true, 2}};
  for (const Case& c : cases) {
    Time::timeScale = c.timeScale;
    std::vector<bool> results;
    ZendleHelper::ShowUnPausedRewardedVideo([&](bool e) { results.push_back(e); }, SDKManager::Vi_Free50Coins);
    EXPECT_FLOAT_EQ(Time::timeScale, c.timeScale);
    EXPECT_TRUE(ZendleHelper::IsInAd);
    EXPECT_TRUE(results.empty());
    const AdResult result = c.succeeds ? AdResult::Success : AdResult::Failed;
    const AdResult stray = c.succeeds ? AdResult::Failed : AdResult::Success;
    ASSERT_TRUE(dist.FinishVideoTwice(result, stray));  // a stray second report changes nothing
    EXPECT_EQ(results, std::vector<bool>{c.succeeds});
    EXPECT_FALSE(ZendleHelper::IsInAd);
  }
  EXPECT_EQ(dist.Opens(SDKManager::Vi_Free50Coins), 3);
  EXPECT_EQ(dist.opened.size(), 3u);
}

// A video that cannot start (not loaded) still ends, once, unearned.
TEST_F(ZendleHelperTest, AVideoThatCannotStartEndsOnceUnearned) {
  StartBridge();
  dist.ready[SDKManager::Vi_Free50Coins] = false;
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable(SDKManager::Vi_Free50Coins));
  int calls = 0;
  bool earned = true;
  ZendleHelper::ShowUnPausedRewardedVideo(
      [&](bool e) {
        ++calls;
        earned = e;
      },
      SDKManager::Vi_Free50Coins);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(earned);
  EXPECT_FALSE(ZendleHelper::IsInAd);
}

// An interstitial that ends while a video still plays leaves IsInAd up.
TEST_F(ZendleHelperTest, IsInAdStaysUpUntilTheLastOpenRequestEnds) {
  FakePublisherSdk fake;
  fake.rewardedResult.reset();
  Publisher::Use(&fake);
  ZendleHelper::ShowUnPausedRewardedVideo(nullptr, "DailyRVButton");
  ZendleHelper::ShowUnPausedInterstitial(nullptr, false, "AdTimer");
  EXPECT_TRUE(ZendleHelper::IsInAd);
  ASSERT_TRUE(fake.FinishRewardedVideo(false));
  EXPECT_FALSE(ZendleHelper::IsInAd);
  Publisher::Use(sdk.get());
}

}  // namespace
}  // namespace bistro::testing
