// The ad facade: IsInAd while an advert is asked for, one completion per
// request, the game's time scale kept.
#include "game/monetization/zendle_helper.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/core/time.h"
#include "game/economy/sdk_manager_ads_link.h"
#include "game/monetization/publisher_video_route.h"
#include "platform/desktop_publisher_sdk.h"
#include "platform/fake_publisher_sdk.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

// A distribution bridge whose videos pause the game as the real one does and
// end when the test says so.
class PausingBridge final : public Component, public ISDKManagerAds {
  BISTRO_COMPONENT(PausingBridge)
 public:
  template <class V>
  void Fields(V&) {}
  bool ready = true;
  std::vector<std::string> shown;
  std::vector<std::function<void()>> succ, fail;
  bool IsAdReady(const std::string&, bool showTips) override { return ready && !showTips; }
  bool TestMode() const override { return false; }
  void ShowVideo(const std::string& placement, std::function<void()> s, std::function<void()> f) override {
    shown.push_back(placement);
    Time::timeScale = 0;
    succ.push_back(std::move(s));
    fail.push_back(std::move(f));
  }
};
BISTRO_COMPONENT_IMPL(PausingBridge)

class ZendleHelperTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    settings.sdkInitDelay = 0;
    sdk = std::make_unique<DesktopPublisherSdk>(settings, "");
    sdk->Update(0.1);
    Publisher::Use(sdk.get());
    InstallPublisherVideoRoute();
    bridge = world->CreateGameObject("Bridge")->AddComponent<PausingBridge>();
  }
  void TearDown() override {
    ISDKManagerAds::Instance = nullptr;
    Publisher::Use(nullptr);
    WorldFixture::TearDown();
  }
  SettingsData settings;
  std::unique_ptr<DesktopPublisherSdk> sdk;
  PausingBridge* bridge = nullptr;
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

// Through the bridge: the video pauses the game while it starts; the facade
// puts the game's own speed back at once and lowers IsInAd when it ends.
TEST_F(ZendleHelperTest, ARewardedVideoKeepsTheTimeScaleAndEndsOnceWithItsResult) {
  ISDKManagerAds::Instance = bridge;
  struct Case {
    bool succeeds;
    float timeScale;
  } cases[] = {{true, 1}, {false, 1}, {true, 2}};
  for (const Case& c : cases) {
    Time::timeScale = c.timeScale;
    std::vector<bool> results;
    ZendleHelper::ShowUnPausedRewardedVideo([&](bool e) { results.push_back(e); }, "DailyRVButton");
    EXPECT_FLOAT_EQ(Time::timeScale, c.timeScale);
    EXPECT_TRUE(ZendleHelper::IsInAd);
    EXPECT_TRUE(results.empty());
    (c.succeeds ? bridge->succ : bridge->fail).back()();
    (c.succeeds ? bridge->fail : bridge->succ).back()();  // a stray second report changes nothing
    EXPECT_EQ(results, std::vector<bool>{c.succeeds});
    EXPECT_FALSE(ZendleHelper::IsInAd);
  }
  EXPECT_EQ(bridge->shown, std::vector<std::string>(3, "DailyRVButton"));
}

// A video that cannot start (no bridge yet) still ends, once, unearned.
TEST_F(ZendleHelperTest, AVideoThatCannotStartEndsOnceUnearned) {
  EXPECT_FALSE(sdk->IsRewardedVideoAvailable("DailyRVButton"));
  int calls = 0;
  bool earned = true;
  ZendleHelper::ShowUnPausedRewardedVideo(
      [&](bool e) {
        ++calls;
        earned = e;
      },
      "DailyRVButton");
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
