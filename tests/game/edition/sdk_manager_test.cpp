/*
 * Drives the advert and statistics bridge against a fake SDK and checks what reaches the SDK, the
 * player and the callbacks. A test sets the channel, package values or server values on dist,
 * calls Launch, makes a request, then answers it by hand or runs frames until a delay has passed.
 * The bridge's state is static, and Prefs and Time::timeScale are shared too, so tables that
 * launch several times call NewRun first. Delays are counted in frames of kQuarter, a quarter of a
 * second of game time.
 */
#include "game/edition/sdk_manager.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component_impl.h"
#include "engine/core/time.h"
#include "game/economy/player_profile.h"
#include "game/edition/android_manager.h"
#include "game/edition/reward_tips.h"
#include "game/levels/level_manager.h"
#include "game/services/timer_manager.h"
#include "tests/game/edition/edition_fixture.h"
#include "tests/game/edition/plain_reward_tips.h"

namespace bistro::testing {
namespace {

using Orvel::AndroidManager;
using Orvel::PackageMode;

// Adds to the edition fixture the two things most video tests need: the text of the latest tip,
// and a request whose answers can be counted.
class SDKManagerTest : public EditionFixture {
 protected:
  // The last tip shown: the text of the newest active tip item.
  std::string LastTip() const {
    // Each item found overwrites the text, so the last one in the search order wins. With no tip
    // on screen the result is empty.
    std::string text;
    for (Orvel::TipsItem* item : world->FindObjectsOfType<Orvel::TipsItem>())
      if (ui::Text* t = item->tip.Get()) text = t->text;
    return text;
  }
  // Two counters instead of one flag, so that a callback run twice, or both callbacks run for one
  // video, shows up.
  struct Outcome {
    int succ = 0;
    int fail = 0;
  };
  // A video request whose callbacks count into `o`.
  void Ask(Outcome& o, const std::string& placement = SDKManager::Vi_FreeDiamond) {
    // The callbacks hold a reference to the outcome, so it must outlive the request. The default
    // placement asks for the shop_mfzs video.
    SDKManager::ShowVideo(placement, [&o] { ++o.succ; }, [&o] { ++o.fail; });
  }
};

// Needs no launch, since the mode follows from the two strings alone. A filled value decides
// first: "1" on oppo is common. An empty value falls back to the channel, and an unknown value
// such as "4" gives none. The value "3" depends on both, giving cheat on oppo but common on the
// common channel.
TEST(PackageModeTest, TheValueDecidesThenTheChannel) {
  struct Case {
    const char* value;
    const char* channel;
    PackageMode expected;
  } cases[] = {
      {"0", "common", PackageMode::none},   {"1", "oppo", PackageMode::common}, {"", "common", PackageMode::common},
      {"2", "oppo", PackageMode::sucai},    {"", "sucai", PackageMode::sucai},  {"3", "oppo", PackageMode::cheat},
      {"3", "common", PackageMode::common}, {"4", "oppo", PackageMode::none},   {"", "oppo", PackageMode::none},
      {"cheat", "huawei", PackageMode::none},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AndroidManager::PackageModeOf(c.value, c.channel), c.expected) << c.value << " on " << c.channel;
}

// Test mode needs both halves: the test build setting and a package whose mode is common or sucai.
// With either one missing the player starts with 0 gems.
TEST_F(SDKManagerTest, TestModeAndItsGemsComeOnlyWithATestBuildOfTheTestPackage) {
  struct Case {
    bool settingsTestMode;
    const char* packageValue;
    const char* channel;
    bool testMode;
  } cases[] = {
      {false, "1", "common", false}, {false, "", "sucai", false}, {true, "1", "oppo", true},
      {true, "", "sucai", true},     {true, "0", "common", false}, {true, "3", "oppo", false},
  };
  for (const Case& c : cases) {
    // Gems are saved between launches, so the stored values are wiped as well as the run;
    // otherwise the test gems of one case would appear in the next.
    NewRun();
    Prefs::DeleteAll();
    dist.packageConfig["PackageMode"] = c.packageValue;
    dist.channel = c.channel;
    Launch(c.settingsTestMode);
    const std::string what = std::string(c.packageValue) + " on " + c.channel + (c.settingsTestMode ? ", test build" : "");
    EXPECT_EQ(SDKManager::TestMode, c.testMode) << what;
    EXPECT_EQ(PlayerProfile::Instance()->gems(), c.testMode ? SDKManager::kTestGems : 0) << what;
  }
}

// The key works with either the test build setting or the cheat package. The last case has package
// value "0", so the setting alone is enough for the key even where it does not start test mode.
TEST_F(SDKManagerTest, TheTKeySwitchesTestModeInTestBuildsAndTheCheatPackageOnly) {
  struct Case {
    bool settingsTestMode;
    const char* packageValue;
    bool toggles;
  } cases[] = {{false, "1", false}, {false, "0", false}, {false, "3", true}, {true, "0", true}};
  for (const Case& c : cases) {
    NewRun();
    dist.packageConfig["PackageMode"] = c.packageValue;
    dist.channel = "oppo";
    Launch(c.settingsTestMode);
    // The state is compared with the one before the key, because some cases may start with test
    // mode on.
    const bool before = SDKManager::TestMode;
    PressKey("T");
    EXPECT_EQ(SDKManager::TestMode != before, c.toggles) << c.packageValue << (c.settingsTestMode ? " test build" : "");
  }
}

// Covers the four ways a request can end, with exactly one callback for each. A video that is not
// ready fails before the SDK is asked to open it; the others wait for the answer given by
// FinishVideo.
TEST_F(SDKManagerTest, EveryVideoRequestCompletesExactlyOnce) {
  Launch();
  struct Case {
    const char* what;
    bool ready;
    std::optional<AdResult> result;  // none: the SDK is never asked to open
    int succ, fail;
    const char* tip;
  } cases[] = {
      {"not ready", false, std::nullopt, 0, 1, "广告未加载"},
      {"watched", true, AdResult::Success, 1, 0, ""},
      {"closed early", true, AdResult::Failed, 0, 1, "视频未播放完成"},
      {"not loaded after all", true, AdResult::NotReady, 0, 1, "广告未加载"},
  };
  for (const Case& c : cases) {
    dist.ready["gift_mfzs"] = c.ready;
    // The list of opened adverts grows across the passes, so it is emptied to count this request
    // alone.
    dist.opened.clear();
    Outcome o;
    Ask(o, "gift_mfzs");
    EXPECT_EQ(dist.Opens("gift_mfzs"), c.result ? 1 : 0) << c.what;
    if (c.result) {
      EXPECT_TRUE(dist.FinishVideo(*c.result)) << c.what;
    }
    EXPECT_EQ(o.succ, c.succ) << c.what;
    EXPECT_EQ(o.fail, c.fail) << c.what;
    // A row with no tip is skipped, because a tip from an earlier row may still be on screen and
    // LastTip would return it.
    if (*c.tip) {
      EXPECT_EQ(LastTip(), c.tip) << c.what;
    }
    RunFrames(1, kQuarter);
  }
}

// The SDK answers success and then failure for the same video. The first answer settles it, so a
// reward given cannot be followed by the failure path.
TEST_F(SDKManagerTest, ASecondAnswerForOneVideoIsIgnored) {
  Launch();
  dist.ready["gift_mfzs"] = true;
  Outcome o;
  Ask(o, "gift_mfzs");
  ASSERT_TRUE(dist.FinishVideoTwice(AdResult::Success, AdResult::Failed));
  EXPECT_EQ(o.succ, 1);
  EXPECT_EQ(o.fail, 0);
}

// Compares the three ways to end a watched video: the popup with the extra text's row, the second
// callback, and the popup with the placement's own row.
TEST_F(SDKManagerTest, AWatchedVideoIsConfirmedOrHandedToTheSecondCallback) {
  Launch();
  // The confirmation popup with a row for the free unlock and one for the placement alone.
  RewardTips* tips = MakePlainRewardTips(*world, {{"gift_mfzs_VideoUpgrade", true, 5, "免费解锁完成", false},
                                                   {"gift_mfzs", false, 0, "免费金币到账", false}});
  // Reads the popup and then closes it, so an empty result next time means that no new popup
  // opened.
  auto shown = [&] {
    const std::string what = tips->IsOpen() ? (tips->objBonus->activeSelf() ? "bonus " : "") + tips->txtDes->text : "";
    tips->Hide();
    return what;
  };
  const int gems = PlayerProfile::Instance()->gems();
  dist.ready["gift_mfzs"] = true;
  int succ = 0;
  std::vector<bool> second;
  SDKManager::ShowVideo("gift_mfzs", [&] { ++succ; }, nullptr, nullptr, nullptr, "_VideoUpgrade");
  // The fake passes this flag along with its answer, so it must be set before FinishVideo. When it
  // is true the popup shows its bonus part and pays the row's 5 gems.
  dist.playAgain = true;
  ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
  EXPECT_EQ(succ, 1);
  EXPECT_EQ(shown(), "bonus 免费解锁完成");
  EXPECT_EQ(PlayerProfile::Instance()->gems(), gems + 5) << "the channel's bonus";
  dist.playAgain = false;
  SDKManager::ShowVideo("gift_mfzs", [&] { ++succ; }, nullptr, [&](bool again) { second.push_back(again); });
  ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
  // The count stays at 1: a second callback replaces the ordinary success callback and receives
  // the flag, false here.
  EXPECT_EQ(succ, 1);
  EXPECT_EQ(second, std::vector<bool>{false});
  EXPECT_EQ(shown(), "") << "the second callback confirms on its own";
  // No extra text: the placement's own row.
  SDKManager::ShowVideo("gift_mfzs", [&] { ++succ; }, nullptr);
  ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
  EXPECT_EQ(succ, 2);
  EXPECT_EQ(shown(), "免费金币到账");
}

// Readiness and playing are separate in test mode: IsAdReady says yes without the fake being told
// so, yet the request fails at once and nothing reaches the SDK.
TEST_F(SDKManagerTest, InTestModeEveryVideoIsReadyButNoneStarts) {
  dist.packageConfig["PackageMode"] = "1";
  Launch(true);
  EXPECT_TRUE(SDKManager::IsAdReady("gift_mfzs"));
  Outcome o;
  Ask(o);
  EXPECT_EQ(o.fail, 1);
  EXPECT_EQ(o.succ, 0);
  EXPECT_TRUE(dist.opened.empty());
  EXPECT_EQ(LastTip(), "广告未加载");
  EXPECT_TRUE(dist.events.empty()) << "no statistics in test mode";
}

// Callers can issue a pair of requests, one with the flag and one without, and just one shows on a
// given channel. The flagged one needs the channel to be exactly "oppo": "opposd" does not count.
TEST_F(SDKManagerTest, TheChannelDecidesWhichOfTheTwoRequestsShows) {
  struct Case {
    const char* channel;
    bool isOppo;
    bool shown;
  } cases[] = {{"oppo", true, true}, {"oppo", false, false}, {"huawei", true, false}, {"huawei", false, true},
               {"common", false, true}, {"opposd", true, false}};
  Launch();
  for (const Case& c : cases) {
    // The channel changes after Launch and still takes effect, so it is read at the time of the
    // request.
    dist.channel = c.channel;
    dist.opened.clear();
    SDKManager::ShowInterstitial(SDKManager::Int_CloseChance, c.isOppo, 0.5f);
    // Three frames make 0.75 s, enough to pass the delay of 0.5 s.
    RunFrames(3, kQuarter);
    EXPECT_EQ(dist.Opens("level_fail"), c.shown ? 1 : 0) << c.channel << (c.isOppo ? " with" : " without") << " the flag";
  }
}

// At 0.25 s nothing has opened, and at 0.5 s the advert has. The later size check still counts
// that first advert, so 1 means that the empty type added none.
TEST_F(SDKManagerTest, TheInterstitialOpensAfterItsDelayInGameTime) {
  Launch();
  SDKManager::ShowInterstitial(SDKManager::Int_BackToTown, false, 0.5f);
  RunFrames(1, kQuarter);
  EXPECT_EQ(dist.Opens("restart_game"), 0);
  RunFrames(1, kQuarter);
  EXPECT_EQ(dist.Opens("restart_game"), 1);
  SDKManager::ShowInterstitial("", false, 0);
  RunFrames(2, kQuarter);
  EXPECT_EQ(dist.opened.size(), 1u) << "an empty type asks for nothing";
}

TEST_F(SDKManagerTest, TheFirstLevelHasNoInterstitialInTheAppsFirstMinute) {
  Launch();
  GameObject* go = world->CreateGameObject("LevelManager");
  go->SetActive(false);  // a level manager as the rule sees it: its number, nothing built
  LevelManager* level = go->AddComponent<LevelManager>();
  // Set by hand because the object stays inactive, and the interstitial rule finds the level
  // through this pointer.
  LevelManager::Instance = level;
  // The order of the rows matters, since real time cannot go back: the two early cases must run
  // before the third waits until 61 s. Level number 0 is the first level, so number 1 is free to
  // show an advert at once.
  struct Case {
    int levelNumber;
    float realtimeAtLeast;
    bool shown;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, 61, true}};
  for (const Case& c : cases) {
    level->SetLevelNumber(c.levelNumber);
    while (Time::realtimeSinceStartup < c.realtimeAtLeast) RunFrames(4, kQuarter);
    dist.opened.clear();
    SDKManager::ShowInterstitial(SDKManager::Int_SettleSingle, false, 0);
    RunFrames(1, kQuarter);
    EXPECT_EQ(dist.Opens("game_win"), c.shown ? 1 : 0) << "level " << c.levelNumber << " at " << Time::realtimeSinceStartup;
  }
}

// The fourth argument of ShowInterstitial asks for the check against the last video; passing false
// skips it.
TEST_F(SDKManagerTest, ClosingTheShopSoonAfterItsVideoShowsNoInterstitial) {
  Launch();
  dist.ready["shop_mfzs"] = true;
  Outcome o;
  Ask(o);
  ASSERT_TRUE(dist.FinishVideo(AdResult::Success));
  ASSERT_EQ(o.succ, 1);
  auto closeShop = [&](bool showByNoVideo) {
    dist.opened.clear();
    SDKManager::ShowInterstitial(SDKManager::Int_CloseShop, false, 0, showByNoVideo);
    RunFrames(1, kQuarter);
    return dist.Opens("activity_win");
  };
  // 40 frames are 10 s, each closeShop call adds a quarter of a second, and 24 more frames add 6
  // s. The last request therefore comes about 16.5 s after the video, outside the 15 s window.
  RunFrames(40, kQuarter);  // 10 s
  EXPECT_EQ(closeShop(true), 0) << "within 15 s of the video";
  EXPECT_EQ(closeShop(false), 1) << "the check is asked for";
  RunFrames(24, kQuarter);  // past 15 s
  EXPECT_EQ(closeShop(true), 1);
}

// Open adverts are counted, so time resumes when the last one closes.
TEST_F(SDKManagerTest, AFullScreenAdvertHoldsGameTimeUntilItAndEveryOtherOneCloses) {
  Launch();
  // A scale other than 1 shows that the earlier value is restored and not simply reset to normal
  // speed.
  Time::timeScale = 0.5f;
  ASSERT_TRUE(dist.onFullScreenAd);
  dist.onFullScreenAd(false);  // a close with nothing open
  EXPECT_EQ(Time::timeScale, 0.5f);
  dist.onFullScreenAd(true);
  dist.onFullScreenAd(true);
  EXPECT_EQ(Time::timeScale, 0);
  dist.onFullScreenAd(false);
  EXPECT_EQ(Time::timeScale, 0) << "one advert is still open";
  dist.onFullScreenAd(false);
  EXPECT_EQ(Time::timeScale, 0.5f);

  // A pausing request holds time until its advert answers; one that is not ready takes no pause.
  dist.ready["game_fail"] = true;
  // The last argument asks for the pause, which is taken by the call itself, before any frame
  // runs. The advert must still open and answer while game time stands still, or the pause would
  // have no end.
  SDKManager::ShowInterstitial(SDKManager::Int_SingleCoins, false, 0, false, true);
  EXPECT_EQ(Time::timeScale, 0);
  RunFrames(1, kQuarter);  // the interstitial closes
  EXPECT_EQ(Time::timeScale, 0.5f);
  SDKManager::ShowInterstitial(SDKManager::Int_DailyReward, false, 0, false, true);
  EXPECT_EQ(Time::timeScale, 0.5f);

  // The bridge going leaves no pause behind and stops listening.
  dist.onFullScreenAd(true);
  // The bridge is destroyed with a pause outstanding. It has to give the time scale back itself,
  // and clear the listener so that the SDK cannot call into a destroyed object.
  world->DestroyImmediate(&SDKManager::Instance->gameObject());
  EXPECT_EQ(Time::timeScale, 0.5f);
  EXPECT_FALSE(dist.onFullScreenAd);
}

// The whole text must be a finite number: "45s" and "inf" are refused along with "abc". Zero and
// empty text mean no interval, and so does a fetch that failed, even with "45" in place.
TEST_F(SDKManagerTest, TheServerIntervalIsAFloatOtherThanZero) {
  struct Case {
    const char* jg;
    bool fetched;
    std::optional<float> interval;
  } cases[] = {{"45", true, 45.0f}, {"12.5", true, 12.5f}, {"0", true, std::nullopt}, {"", true, std::nullopt},
               {"abc", true, std::nullopt}, {"45s", true, std::nullopt}, {"inf", true, std::nullopt},
               {"45", false, std::nullopt}};
  for (const Case& c : cases) {
    NewRun();
    dist.gameConfig["jg"] = c.jg;
    dist.fetchOk = c.fetched;
    Launch();
    EXPECT_EQ(SDKManager::GamingIntIntervalTimes, c.interval) << "\"" << c.jg << "\"" << (c.fetched ? "" : " not fetched");
  }
}

// Launch itself sends the first event. Two HomeEvents calls leave one app_home_show, 99.9 seconds
// are sent as 99, and the ready event goes out for box_mfzs but not for gift_mfzs, which has no
// video.
TEST_F(SDKManagerTest, StatisticsAreSentAsTheChannelNamesThem) {
  Launch();
  SDKManager::HomeEvents();
  SDKManager::HomeEvents();
  SDKManager::StartLevelEvents("3");
  SDKManager::FinishLevelEvents("3");
  SDKManager::FailLevelEvents("3");
  SDKManager::CustomStartLevel(3);
  SDKManager::CustomFinishLevel(3, 99.9f);
  dist.ready["box_mfzs"] = true;
  EXPECT_TRUE(SDKManager::IsAdReady("box_mfzs", true));
  EXPECT_FALSE(SDKManager::IsAdReady("gift_mfzs", true));
  EXPECT_EQ(EventTexts(dist), (std::vector<std::string>{"app_loading_show", "app_home_show", "start:L_3", "finish:L_3:",
                                                   "fail:L_3:", "self_Start{level=3,start=1,}",
                                                   "self_InGame{level=3,time=99,}", "ad_video_ready:box_mfzs"}));
}

// A failed request switches the button off, and the bridge keeps looking until the video is ready.
// The two frames before that show that time alone does not bring the button back. Both callbacks
// are null, so the button is the one thing to watch.
TEST_F(SDKManagerTest, TheHuaweiChannelReenablesAVideoButtonOnceItsVideoIsReady) {
  dist.channel = "huawei";
  Launch();
  ASSERT_TRUE(SDKManager::alwaysCheckVideo);
  GameObject* go = world->CreateGameObject("VideoButton");
  go->AddComponent<ui::RectTransform>();
  auto* btn = go->AddComponent<ui::Button>();
  SDKManager::ShowVideo("dj_mfzs", nullptr, nullptr, nullptr, btn);  // not ready: fails at once
  EXPECT_FALSE(btn->interactable);
  RunFrames(2, kQuarter);
  EXPECT_FALSE(btn->interactable);
  dist.ready["dj_mfzs"] = true;
  RunFrames(1, kQuarter);
  EXPECT_TRUE(btn->interactable);
}

}  // namespace
}  // namespace bistro::testing
