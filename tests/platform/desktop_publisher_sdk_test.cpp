/*
 * Drives a DesktopPublisherSdk by hand, feeding it time through Update and checking callbacks, ad
 * conditions and the JSON lines it writes. The events path decides what can be observed: tests
 * that read events back pass a file in the fixture's folder, while others pass an empty path and
 * look only at the object. The last test hands the clock to a World instead, through the Publisher
 * entry point.
 */
#include "platform/desktop_publisher_sdk.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace bistro {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder named after it and settings with a 0.5 s init delay. SetUp removes the
// folder because the sdk appends, so lines left from an earlier run would upset the counts. It
// doesn't create the folder again: the tests that read events rely on the sdk to do that.
class DesktopPublisherSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          (std::string("bistro-publisher-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    settings.sdkInitDelay = 0.5;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string EventsPath() const { return (dir / "events.jsonl").string(); }
  std::vector<Json> Lines() const {
    std::vector<Json> out;
    std::ifstream in(EventsPath());
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));  // throws on a bad line
    return out;
  }
  // Feeds time in fixed steps, rounding up to a whole step. The 1e-9 absorbs floating-point drift:
  // ten steps of 0.1 add up to slightly less than 1, and without the margin an eleventh update
  // would run.
  static void Advance(PublisherSdk& sdk, double seconds, double step = 0.1) {
    for (double t = 0; t < seconds - 1e-9; t += step) sdk.Update(step);
  }
  fs::path dir;
  SettingsData settings;
};

TEST_F(DesktopPublisherSdkTest, InitialisesAfterItsDelayAndCallsEachSubscriberOnce) {
  DesktopPublisherSdk sdk(settings, EventsPath());
  int calls = 0;
  sdk.SubscribeInitFinished([&] { ++calls; });
  // Four updates reach 0.4 s, short of the 0.5 s delay; the single update after the checks crosses
  // it.
  Advance(sdk, 0.4);
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_EQ(calls, 0);
  Advance(sdk, 0.1);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(calls, 1);
  Advance(sdk, 2);
  EXPECT_EQ(calls, 1);
}

TEST_F(DesktopPublisherSdkTest, LateSubscriberIsCalledAtTheNextUpdateAndUnsubscribedOneNever) {
  DesktopPublisherSdk sdk(settings, "");
  int early = 0, late = 0;
  int token = sdk.SubscribeInitFinished([&] { ++early; });
  sdk.UnsubscribeInitFinished(token);
  sdk.UnsubscribeInitFinished(999);  // unknown: nothing
  // Runs past the 0.5 s delay, so the next subscriber arrives when initialisation is already over.
  Advance(sdk, 1);
  sdk.SubscribeInitFinished([&] { ++late; });
  EXPECT_EQ(late, 0);  // never inside the subscribe call
  sdk.Update(0.02);
  EXPECT_EQ(early, 0);
  EXPECT_EQ(late, 1);
}

TEST_F(DesktopPublisherSdkTest, AnswersCohortFlagAndRemoteRecordFromTheSettings) {
  settings.cohort = "AdFreqMoon";
  settings.remoteConfigInUse = true;
  settings.remoteRecords["ABTestRemoteConfig"] = Json{{"ABTestGAName", "B"}};
  DesktopPublisherSdk sdk(settings, "");
  EXPECT_EQ(sdk.GetCohort(), "AdFreqMoon");
  EXPECT_TRUE(sdk.IsRemoteConfigInUse());
  // ASSERT stops the test here if the record is absent, since the next line dereferences the
  // result.
  ASSERT_TRUE(sdk.GetRemoteItemJson("ABTestRemoteConfig"));
  EXPECT_EQ(sdk.GetRemoteItemJson("ABTestRemoteConfig")->at("ABTestGAName"), "B");
  EXPECT_FALSE(sdk.GetRemoteItemJson("OtherRecord"));
}

TEST_F(DesktopPublisherSdkTest, WritesOneJsonObjectPerLine) {
  {
    // The inner scope destroys the sdk before the file is read. Initialisation at 0.5 s writes the
    // first of the six lines, ahead of the five calls.
    DesktopPublisherSdk sdk(settings, EventsPath());
    Advance(sdk, 0.5);
    sdk.SetInterstitialDisplayConditions(120, 90, 5, -1);
    sdk.GameStarted("0");
    sdk.ShowBanner();
    sdk.TrackCustomEvent("FinishedTutorial");
    sdk.GameFinished(true, 42, "0");
  }
  std::vector<Json> lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  std::vector<std::string> events;
  for (const Json& l : lines) {
    EXPECT_EQ(l.at("sdk"), "publisher");
    EXPECT_TRUE(l.at("t").is_number());
    events.push_back(l.at("event"));
  }
  EXPECT_EQ(events, (std::vector<std::string>{"Initialized", "SetInterstitialDisplayConditions", "GameStarted",
                                              "ShowBanner", "CustomEvent", "GameFinished"}));
  // The time is a sum of five 0.1 steps, so it is compared with a tolerance.
  EXPECT_NEAR(lines[0].at("t").get<double>(), 0.5, 1e-9);
  EXPECT_EQ(lines[1].at("secondsBeforeFirst"), 120);
  EXPECT_EQ(lines[1].at("secondsAfterRewarded"), -1);
  EXPECT_EQ(lines[2].at("level"), "0");
  EXPECT_EQ(lines[4].at("name"), "FinishedTutorial");
  EXPECT_EQ(lines[5].at("score"), 42);
  EXPECT_EQ(lines[5].at("completed"), true);
}

TEST_F(DesktopPublisherSdkTest, AppendsToTheEventsOfEarlierRuns) {
  for (int run = 0; run < 2; ++run) {
    DesktopPublisherSdk sdk(settings, EventsPath());
    // No Update runs, so neither run initialises and each adds just its GameStarted line, giving
    // two in all.
    sdk.GameStarted(std::to_string(run));
  }
  std::vector<Json> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].at("level"), "1");
}

// The callback must run whether or not an ad is shown, or a caller waiting on it would hang. With
// 90 s before the first ad and 60 s between ads, the clock goes 89 s (not met), 90.5 s (met,
// shown), 149.5 s (59 s later, not met) and 151 s (met). Premium then blocks ads, yet the third
// callback still runs.
TEST_F(DesktopPublisherSdkTest, InterstitialCompletesAtOnceShownOrNot) {
  DesktopPublisherSdk sdk(settings, EventsPath());
  sdk.SetInterstitialDisplayConditions(90, 60, 5, -1);
  int completions = 0;
  sdk.ShowInterstitial([&] { ++completions; }, false, "early");  // not initialised
  EXPECT_EQ(completions, 1);
  Advance(sdk, 89);
  EXPECT_FALSE(sdk.AreInterstitialDisplayConditionsMet());
  Advance(sdk, 1.5);
  EXPECT_TRUE(sdk.AreInterstitialDisplayConditionsMet());
  sdk.ShowInterstitial([&] { ++completions; }, false, "playerTriggerStay");
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(sdk.AreInterstitialDisplayConditionsMet());  // 60 s until the next
  Advance(sdk, 59);
  EXPECT_FALSE(sdk.AreInterstitialDisplayConditionsMet());
  Advance(sdk, 1.5);
  EXPECT_TRUE(sdk.AreInterstitialDisplayConditionsMet());
  sdk.EnablePremium();
  EXPECT_TRUE(sdk.IsPremium());
  EXPECT_FALSE(sdk.AreInterstitialDisplayConditionsMet());
  EXPECT_FALSE(sdk.IsInterstitialAvailable());
  sdk.ShowInterstitial([&] { ++completions; }, true, "upgradable");
  EXPECT_EQ(completions, 3);

  std::vector<bool> shown;
  std::vector<Json> lines = Lines();
  for (const Json& l : lines)
    if (l.at("event") == "Interstitial") shown.push_back(l.at("shown").get<bool>());
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
}

TEST_F(DesktopPublisherSdkTest, EnoughGamesAllowTheNextInterstitialBeforeItsTime) {
  DesktopPublisherSdk sdk(settings, "");
  // No wait before the first ad, then 600 s or two started games before the next. Only 1 s of
  // clock ever passes, so the second GameStarted alone must meet the conditions.
  sdk.SetInterstitialDisplayConditions(0, 600, 2, -1);
  Advance(sdk, 1);
  sdk.ShowInterstitial({}, false, "a");
  EXPECT_FALSE(sdk.AreInterstitialDisplayConditionsMet());
  sdk.GameStarted("1");
  EXPECT_FALSE(sdk.AreInterstitialDisplayConditionsMet());
  sdk.GameStarted("2");
  EXPECT_TRUE(sdk.AreInterstitialDisplayConditionsMet());
}

TEST_F(DesktopPublisherSdkTest, EventsFileThatCannotBeOpenedWarnsAndTheRunGoesOn) {
  fs::create_directories(dir / "events.jsonl");  // a directory where the file should be
  // The capture has to exist before the sdk is built, as the constructor gives the warning. Quiet
  // mode doesn't keep messages from the capture.
  LogCapture log;
  Log::SetQuiet(true);
  DesktopPublisherSdk sdk(settings, EventsPath());
  Log::SetQuiet(false);
  EXPECT_EQ(log.Count(LogLevel::Warn), 1);
  int calls = 0;
  sdk.SubscribeInitFinished([&] { ++calls; });
  Advance(sdk, 1);
  sdk.GameStarted("0");
  EXPECT_EQ(calls, 1);
}

TEST_F(DesktopPublisherSdkTest, InstalledWorldGivesTheSdkItsFrameTime) {
  Time::Reset();
  DesktopPublisherSdk sdk(settings, "");
  Publisher::Use(&sdk);
  {
    World world;
    Publisher::Install(world);
    int calls = 0;
    sdk.SubscribeInitFinished([&] { ++calls; });
    // 14 frames make about 0.467 s and 16 make about 0.533 s. Frame 15 would land right on the 0.5
    // s delay, where rounding could decide the result, so the test steps over it.
    world.RunFrames(14, 1.0f / 30);
    EXPECT_EQ(calls, 0);
    world.RunFrames(2, 1.0f / 30);
    EXPECT_EQ(calls, 1);
  }
  // The sdk is a local, so it must be taken out of use before it is destroyed, or
  // Publisher::Current would refer to a dead object.
  Publisher::Use(nullptr);
  EXPECT_NE(&Publisher::Current(), &sdk);
}

}  // namespace
}  // namespace bistro
