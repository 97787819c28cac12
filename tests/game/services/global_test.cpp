/*
 * Loads small scenes by name and checks how Global reacts to each load through the calls a
 * FakeBridge records. SetUp puts the bridge in place and then loads a scene holding a Global, so
 * the first load has already happened when a test body starts. Tests that compare the whole call
 * list clear it first. The upgrade counter and the banner flag are static, and the fixture resets
 * them between tests.
 */
#include "game/services/global.h"

#include "services_fixture.h"

namespace bistro::testing {
namespace {

class GlobalTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // The bridge must exist before the scene loads, or the banner call of the first load would go
    // unrecorded.
    bridge = MakeBridge();
    assets.Write("scenes/Hooks", R"({"objects": [{"name": "Global", "components": [{"type": "Global"}]}]})");
    ASSERT_TRUE(SceneManager::Get().LoadNow("Hooks"));
    RunFrames(1);
  }
  void Load(const std::string& scene) {
    SceneManager::LoadScene(scene);
    RunFrames(1);
  }
  // Looks in calls alone; interstitial requests are kept in separate lists and count as 0 here.
  int Calls(const std::string& name) const {
    return static_cast<int>(std::count(bridge->calls.begin(), bridge->calls.end(), name));
  }
  FakeBridge* bridge = nullptr;
};

TEST_F(GlobalTest, TheBannerShowsOnTheFirstLoadOnly) {
  EXPECT_TRUE(Global::showBanner);
  Load("SampleScene");
  Load("TownScene");
  Load("SampleScene");
  // The one call dates from the load in SetUp; the three loads above add none.
  EXPECT_EQ(Calls("ShowBanner"), 1);
}

TEST_F(GlobalTest, TheGlobalOutlivesSceneLoadsAndASecondCopyRemovesItself) {
  Global* first = Global::Instance.Get();
  ASSERT_NE(first, nullptr);
  Load("SampleScene");
  EXPECT_EQ(Global::Instance.Get(), first);
  EXPECT_EQ(first->loadedScene, "SampleScene");
  Load("Hooks");  // brings another Global
  EXPECT_EQ(world->FindObjectsOfType<Global>().size(), 1u);
  EXPECT_EQ(Global::Instance.Get(), first);
  // Forgets the earlier loads, so a count of 2 could only mean that a second Global still listens.
  bridge->calls.clear();
  Load("TownScene");
  EXPECT_EQ(Calls("HomeEvents"), 1) << "one set of hooks, not two";
}

TEST_F(GlobalTest, TheTownShowsTheMiniVideoReportsHomeAndResetsTheCount) {
  // A value other than 0 makes the reset by the town visible.
  Global::GameUpgradeOrUnlockTimes = 2;
  bridge->calls.clear();
  Load("TownScene");
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"ShowMiniVideo", "HomeEvents"}));
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 0);
  EXPECT_FALSE(Global::Instance->showGamingInterstitial);
  RunFrames(5);
  EXPECT_TRUE(bridge->serverTimed.empty()) << "no timed interstitials in the town";
}

TEST_F(GlobalTest, TheRedEnvelopeIsCheckedInTheTownOnOpposdOnly) {
  Load("TownScene");
  EXPECT_EQ(Calls("CheckShowHongbao"), 0);
  // GetChannel returns this field, so the next load already sees the new channel.
  bridge->channel = "opposd";
  Load("TownScene");
  EXPECT_EQ(Calls("CheckShowHongbao"), 1);
  Load("SampleScene");
  EXPECT_EQ(Calls("CheckShowHongbao"), 1);
}

TEST_F(GlobalTest, TheRestaurantStartsTheTimedInterstitials) {
  Global::GameUpgradeOrUnlockTimes = 2;
  bridge->calls.clear();
  Load("SampleScene");
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"StartCountGamingInterstitialTimes", "HideMiniVideo"}));
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 2);
  EXPECT_TRUE(Global::Instance->showGamingInterstitial);
  // The frame run inside Load may already have sent requests, so the check measures growth: three
  // frames add three.
  const size_t before = bridge->serverTimed.size();
  RunFrames(3);
  EXPECT_EQ(bridge->serverTimed.size(), before + 3);
  EXPECT_EQ(bridge->serverTimed.back(), "level_win");
}

TEST_F(GlobalTest, OtherScenesHideTheMiniVideo) {
  bridge->calls.clear();
  Load("Loading");
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"HideMiniVideo"}));
  EXPECT_FALSE(Global::Instance->showGamingInterstitial);
}

TEST_F(GlobalTest, EveryThirdUpgradeOrUnlockAsksForTheInterstitialOnEveryChannel) {
  Global::AddGameUpgradeOrUnlockTimes();
  Global::AddGameUpgradeOrUnlockTimes();
  EXPECT_TRUE(bridge->interstitials.empty());
  Global::AddGameUpgradeOrUnlockTimes();
  using Ask = std::pair<std::string, bool>;
  // The third call asks twice, first with isOppo false and then true, and sets the counter back to
  // 0. Six calls therefore leave four entries.
  EXPECT_EQ(bridge->interstitials, (std::vector<Ask>{{"level_win", false}, {"level_win", true}}));
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 0);
  for (int i = 0; i < 3; ++i) Global::AddGameUpgradeOrUnlockTimes();
  EXPECT_EQ(bridge->interstitials.size(), 4u);
}

TEST_F(GlobalTest, WithoutABridgeTheHooksChangeOnlyTheirOwnState) {
  // Clears the static links but leaves the component alive, so its lists can still be read below.
  FakeBridge::Uninstall();
  // Not empty, because SetUp already recorded the banner; hence the comparison with a copy.
  const std::vector<std::string> before = bridge->calls;
  Load("TownScene");
  Load("SampleScene");
  RunFrames(2);
  for (int i = 0; i < 3; ++i) Global::AddGameUpgradeOrUnlockTimes();
  EXPECT_EQ(bridge->calls, before);
  EXPECT_TRUE(bridge->serverTimed.empty());
  EXPECT_TRUE(bridge->interstitials.empty());
  EXPECT_TRUE(Global::Instance->showGamingInterstitial);
  // The town load sets the counter to 0, and three additions wrap it to 0 again even with nobody
  // to ask.
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 0);
}

}  // namespace
}  // namespace bistro::testing
