/*
 * Loads scenes with the game's Global, SDKManager and KivoCanvas in place and checks which
 * adverts, events and calls reach the test distribution SDK. SetUp loads a scene called Hooks that
 * holds all three; they outlive later loads, so each Load in a test exercises the same objects.
 * The SDK's records build up from SetUp onwards, so a test that wants to count from a certain
 * point clears them first.
 */
#include "game/services/global.h"

#include "game/edition/kivo_canvas.h"
#include "game/edition/sdk_manager.h"
#include "services_fixture.h"

namespace bistro::testing {
namespace {

// The scene hooks over the real bridge: what reaches the distribution SDK.
class GlobalTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    bridge = MakeBridge();
    // Set before the scene loads, so that SDKManager finds it. This is the 45 s interval that the
    // interstitial test below counts on.
    dist.gameConfig["jg"] = "45";
    assets.Write("scenes/Hooks", R"({"objects": [
      {"name": "Global", "components": [{"type": "Global"}]},
      {"name": "SDKManager", "components": [{"type": "SDKManager"}]},
      {"name": "KivoCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                                            {"type": "KivoCanvas", "CanvasType": 0, "miniVideoRect": "Mini"}],
       "children": [{"name": "Mini", "components": [{"type": "RectTransform", "sizeDelta": [300, 500]}]}]}]})");
    ASSERT_TRUE(SceneManager::Get().LoadNow("Hooks"));
    RunFrames(1);
  }
  void Load(const std::string& scene) {
    // LoadScene only asks for the load, unlike LoadNow in SetUp; the frame that follows carries it
    // out.
    SceneManager::LoadScene(scene);
    RunFrames(1);
  }
  int Count(const std::vector<std::string>& list, const std::string& name) const {
    return static_cast<int>(std::count(list.begin(), list.end(), name));
  }
  FakeBridge* bridge = nullptr;
};

TEST_F(GlobalTest, TheBannerShowsOnTheFirstLoadOnly) {
  EXPECT_TRUE(Global::showBanner);
  Load("SampleScene");
  Load("TownScene");
  Load("SampleScene");
  // The one opening happened during SetUp's load. The three loads here must add none.
  EXPECT_EQ(dist.Opens("banner"), 1);
}

TEST_F(GlobalTest, TheGlobalOutlivesSceneLoadsAndASecondCopyRemovesItself) {
  Global* first = Global::Instance.Get();
  ASSERT_NE(first, nullptr);
  Load("SampleScene");
  EXPECT_EQ(Global::Instance.Get(), first);
  EXPECT_EQ(first->loadedScene, "SampleScene");
  Load("Hooks");  // brings another Global, bridge and canvas
  EXPECT_EQ(world->FindObjectsOfType<Global>().size(), 1u);
  EXPECT_EQ(world->FindObjectsOfType<SDKManager>().size(), 1u);
  EXPECT_EQ(world->FindObjectsOfType<KivoCanvas>().size(), 1u);
  EXPECT_EQ(Global::Instance.Get(), first);
  // Cleared so that the count below covers a single load. A second surviving Global would close
  // the mini video twice.
  dist.closed.clear();
  Load("SampleScene");
  EXPECT_EQ(Count(dist.closed, "mini_video"), 1) << "one set of hooks, not two";
}

TEST_F(GlobalTest, TheTownShowsTheMiniVideoReportsHomeOnceAndResetsTheCount) {
  // Starts above zero so that the town's reset of the count can be seen.
  Global::GameUpgradeOrUnlockTimes = 2;
  Load("TownScene");
  EXPECT_EQ(Placed(dist), (std::vector<std::string>{"mini_video"}));
  EXPECT_TRUE(KivoCanvas::IsShowingMiniVideo);
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 0);
  EXPECT_FALSE(Global::Instance->showGamingInterstitial);
  Load("SampleScene");
  EXPECT_FALSE(KivoCanvas::IsShowingMiniVideo);
  Load("TownScene");
  // The record still holds the event from the first town load, so a second report would make this
  // 2.
  EXPECT_EQ(Count(EventTexts(dist), "app_home_show"), 1) << "once per run";
  // Longer than the 45 s interval, so a running timer would have opened an interstitial.
  RunSeconds(50);
  EXPECT_EQ(dist.Opens("level_win"), 0) << "no timed interstitials in the town";
}

TEST_F(GlobalTest, TheRedEnvelopeIsCheckedInTheTownOnOpposdOnly) {
  Load("TownScene");
  EXPECT_TRUE(bridge->calls.empty());
  dist.channel = "opposd";
  // The channel is read at each load, so changing it between two town loads is enough. The
  // restaurant load after it must add no call.
  Load("TownScene");
  Load("SampleScene");
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"CheckShowHongbao"}));
}

TEST_F(GlobalTest, TheServerIntervalTimesInterstitialsInTheRestaurantFromItsLoad) {
  ASSERT_TRUE(SDKManager::GamingIntIntervalTimes.has_value());
  // If these 10 s counted, the first interstitial would come 35 s after the load and break the
  // check at 44 s.
  RunSeconds(10);  // time before the load does not count
  Load("SampleScene");
  EXPECT_TRUE(Global::Instance->showGamingInterstitial);
  RunSeconds(44);
  EXPECT_EQ(dist.Opens("level_win"), 0);
  RunSeconds(1.5f);
  EXPECT_EQ(dist.Opens("level_win"), 1) << "the first 45 s after the load";
  // This brings the time since the load to 89.5 s, just short of the second interval's end at 90
  // s. The next 1.5 s pass it.
  RunSeconds(44);
  EXPECT_EQ(dist.Opens("level_win"), 1);
  RunSeconds(1.5f);
  EXPECT_EQ(dist.Opens("level_win"), 2) << "then every 45 s";
}

TEST_F(GlobalTest, EveryThirdUpgradeOrUnlockShowsOneInterstitialOnEachChannel) {
  for (const char* channel : {"common", "oppo", "huawei"}) {
    dist.channel = channel;
    dist.opened.clear();
    Global::AddGameUpgradeOrUnlockTimes();
    Global::AddGameUpgradeOrUnlockTimes();
    RunFrames(2);
    EXPECT_EQ(dist.Opens("level_win"), 0) << channel;
    Global::AddGameUpgradeOrUnlockTimes();
    // The count returns to 0 within the third call itself, while the interstitial is given two
    // frames to open. Each channel's round therefore starts from 0 without a reset.
    EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 0) << channel;
    RunFrames(2);
    EXPECT_EQ(dist.Opens("level_win"), 1) << channel;
  }
  Global::AddGameUpgradeOrUnlockTimes();
  Global::AddGameUpgradeOrUnlockTimes();
  Load("TownScene");  // the town starts the count again
  dist.opened.clear();
  // Would be the third call and open an interstitial if the town load had not reset the count; now
  // it is the first.
  Global::AddGameUpgradeOrUnlockTimes();
  RunFrames(2);
  EXPECT_EQ(dist.Opens("level_win"), 0);
}

}  // namespace
}  // namespace bistro::testing
