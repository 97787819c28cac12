// The publisher SDK's rewarded videos go through the route the game gives it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop_publisher_sdk.h"
#include "platform/fake_publisher_sdk.h"

namespace bistro {
namespace {

// A route to a video service that answers when the test says so.
class PublisherRewardedVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.sdkInitDelay = 0;
    RewardedVideoRoute route;
    route.isReady = [this](const std::string& placement) {
      asked.push_back(placement);
      return ready;
    };
    route.show = [this](const std::string& placement, std::function<void(bool)> done) {
      shown.push_back(placement);
      // The completion is kept and not called, so each test chooses when the video ends and with
      // what result.
      pending.push_back(std::move(done));
    };
    Publisher::SetRewardedVideoRoute(std::move(route));
  }
  // The route is shared by the whole process and its functions point into this fixture, so it has
  // to be cleared before the fixture goes.
  void TearDown() override { Publisher::SetRewardedVideoRoute({}); }

  SettingsData settings;
  bool ready = false;
  std::vector<std::string> asked, shown;
  // One completion for each video shown, oldest first, so back() is the latest video's.
  std::vector<std::function<void(bool)>> pending;
};

TEST_F(PublisherRewardedVideoTest, AvailabilityAndResultsAreTheRoutes) {
  DesktopPublisherSdk sdk(settings, "");
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable("DailyRVButton"));
  ready = true;
  EXPECT_TRUE(sdk.IsRewardedVideoAvailable("DailyRVButton"));
  // Both questions reached the route, so the first answer was not kept and reused.
  EXPECT_EQ(asked, (std::vector<std::string>{"DailyRVButton", "DailyRVButton"}));

  std::vector<bool> results;
  for (bool earned : {true, false}) {
    sdk.ShowRewardedVideo([&](bool e) { results.push_back(e); }, "UpgradeBooth");
    // The video just shown is pending without a result: 0 results against 1 pending in the first
    // round, 1 against 2 in the second.
    EXPECT_EQ(results.size(), pending.size() - 1) << "the result waits for the video";
    pending.back()(earned);
    pending.back()(!earned);  // a second report of the same video is no second result
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"UpgradeBooth", "UpgradeBooth"}));
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(PublisherRewardedVideoTest, WithoutARouteNothingIsReadyAndAShowEndsOnceUnearned) {
  Publisher::SetRewardedVideoRoute({});
  DesktopPublisherSdk sdk(settings, "");
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable("double_mfzs"));
  std::vector<bool> results;
  sdk.ShowRewardedVideo([&](bool e) { results.push_back(e); }, "double_mfzs");
  // The answer comes inside the call, since without a route there is no video to wait for.
  EXPECT_EQ(results, std::vector<bool>{false});
  sdk.ShowRewardedVideo(nullptr, "double_mfzs");  // no completion given: nothing to call
}

TEST_F(PublisherRewardedVideoTest, TheLoadedNewsTellsWhenAVideoBecomesReadyOrGoes) {
  DesktopPublisherSdk sdk(settings, "");
  std::vector<bool> news, laterNews;
  sdk.SubscribeRewardedVideoLoaded([&](bool r) { news.push_back(r); });
  const int later = sdk.SubscribeRewardedVideoLoaded([&](bool r) { laterNews.push_back(r); });
  sdk.IsRewardedVideoAvailable("double_mfzs");  // the placements the game cares about
  // Nothing is ready yet and nothing has changed, so this update sends no news.
  sdk.Update(0.1);
  ready = true;
  sdk.Update(0.1);
  // Still ready: only a change is reported, so `news` stays at one entry.
  sdk.Update(0.1);
  // Removed before the video goes away, which is why `laterNews` lacks the closing false.
  sdk.UnsubscribeRewardedVideoLoaded(later);
  sdk.UnsubscribeRewardedVideoLoaded(12345);  // unknown: nothing happens
  ready = false;
  sdk.Update(0.1);
  EXPECT_EQ(news, (std::vector<bool>{true, false}));
  EXPECT_EQ(laterNews, std::vector<bool>{true});
}

TEST_F(PublisherRewardedVideoTest, AnInterstitialWaitsTheGapAfterARewardedVideo) {
  DesktopPublisherSdk sdk(settings, "");
  sdk.Update(0.1);
  // The last argument is the gap in seconds after a rewarded video; the zeros keep the other
  // conditions from holding the interstitial back.
  sdk.SetInterstitialDisplayConditions(0, 0, 0, 30);
  EXPECT_TRUE(sdk.AreInterstitialDisplayConditionsMet());
  sdk.ShowRewardedVideo(nullptr, "DailyRVButton");
  pending.back()(true);
  EXPECT_FALSE(sdk.AreInterstitialDisplayConditionsMet());
  // 299 steps of 0.1 make 29.9 seconds, just short of the gap. The step of 0.2 after them reaches
  // 30.1, clear of any rounding at exactly 30.
  for (int i = 0; i < 299; ++i) sdk.Update(0.1);
  EXPECT_FALSE(sdk.AreInterstitialDisplayConditionsMet());
  sdk.Update(0.2);
  EXPECT_TRUE(sdk.AreInterstitialDisplayConditionsMet());
}

TEST(PublisherPrice, EveryProductCostsTenOnTheDesktop) {
  DesktopPublisherSdk sdk(SettingsData{}, "");
  // The empty id shows that the price does not depend on knowing the product.
  for (const char* id : {"noads", "starterpack", "gems_s", ""}) EXPECT_EQ(sdk.GetLocalizedPrice(id), "10") << id;
}

}  // namespace
}  // namespace bistro
