/*
 * Drives the desktop distribution SDK and checks what the game gets back from it: advert results,
 * full-screen calls, configuration answers and lines in the events log. A case fills in the
 * settings, builds an SDK from them with an optional log, a headless switch and a seed, then opens
 * adverts and moves time on through Update, because a full-screen advert's result arrives there
 * and not inside OpenAd. The log is checked by reading its file back line by line. The last case
 * goes through DesktopPlatform, which puts both SDKs in use over one log.
 */
#include "platform/desktop_distribution_sdk.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "platform/desktop_platform.h"
#include "platform/package_mode.h"

namespace bistro {
namespace {

namespace fs = std::filesystem;

// What the game sees of its requests: results in order and the full-screen calls in order.
struct Seen {
  std::vector<AdResult> results;
  std::vector<bool> fullScreen;
};

// "p<i><ending>": placements enough to count draws over.
std::string Placement(int i, const char* ending) {
  std::string name = "p";
  name.append(std::to_string(i));
  name.append(ending);
  return name;
}

// The folder carries the running test's name, so two tests never read each other's events. The
// fixture only names it and removes it; it never creates it.
class DesktopDistributionSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          (std::string("bistro-distribution-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Lines left by a run that stopped before TearDown would otherwise be counted with this run's.
    fs::remove_all(dir);
  }
  void TearDown() override {
    // With an error code a failed removal does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string EventsPath() const { return (dir / "events.jsonl").string(); }
  // Tests call this while the EventsLog is still alive, so a line has to be in the file as soon as
  // its event has been sent. A file that does not exist gives an empty list.
  std::vector<Json> Lines() const {
    std::vector<Json> out;
    std::ifstream in(EventsPath());
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));  // throws on a bad line
    return out;
  }
  // Both callbacks hold a reference to `seen`, so it must outlive the updates that follow. Each
  // call also replaces the full-screen callback, which belongs to the SDK and not to one request.
  static void Open(DesktopDistributionSdk& sdk, const std::string& name, Seen& seen) {
    sdk.onFullScreenAd = [&seen](bool open) { seen.fullScreen.push_back(open); };
    sdk.OpenAd(name, [&seen](AdResult r, const AdResultParams&) { seen.results.push_back(r); }, nullptr);
  }
  static void Advance(DistributionSdk& sdk, double seconds, double step = 0.1) {
    // The small allowance absorbs rounding: ten steps of 0.1 add up to just under 1, and without
    // it a wait of 1 second would take an eleventh step.
    for (double t = 0; t < seconds - 1e-9; t += step) sdk.Update(step);
  }
  fs::path dir;
  SettingsData settings;
};

TEST_F(DesktopDistributionSdkTest, FillRateDecidesReadinessRepeatablyAndAPlacementKeepsItsDrawUntilOpened) {
  struct Case {
    double fillRate;
    int least, most;  // ready placements of 200
  };
  // At a rate of 0.5 about 100 of 200 are ready, with a standard deviation near 7, so 70 to 130
  // leaves more than four deviations on each side. The fixed seed makes the count the same in
  // every run.
  for (const Case& c : {Case{1, 200, 200}, Case{0, 0, 0}, Case{0.5, 70, 130}}) {
    SCOPED_TRACE(c.fillRate);
    settings.adFillRate = c.fillRate;
    // `a` is asked twice for each name and `b` once. They must still agree on the next name, so a
    // repeated question may not disturb later draws.
    DesktopDistributionSdk a(settings, nullptr, true, 7), b(settings, nullptr, true, 7);
    int ready = 0;
    for (int i = 0; i < 200; ++i) {
      const std::string name = Placement(i, "_mfzs");
      const bool answer = a.IsAdReady(name);
      ready += answer;
      EXPECT_EQ(b.IsAdReady(name), answer) << "the same seed draws the same";
      EXPECT_EQ(a.IsAdReady(name), answer) << "asked again before opening";
    }
    EXPECT_GE(ready, c.least);
    EXPECT_LE(ready, c.most);
  }
  settings.adFillRate = 0.5;
  DesktopDistributionSdk a(settings, nullptr, true, 7), other(settings, nullptr, true, 8);
  int differ = 0;
  // Each placement adds 1 when the two seeds disagree. Independent draws at 0.5 would differ on
  // about 32 of the 64, so no difference at all would mean that the seed is ignored.
  for (int i = 0; i < 64; ++i) differ += a.IsAdReady(Placement(i, "_win")) != other.IsAdReady(Placement(i, "_win"));
  EXPECT_GT(differ, 0) << "another seed draws otherwise";
  // The banner and the pieces are always there, whatever the fill rate.
  settings.adFillRate = 0;
  DesktopDistributionSdk none(settings, nullptr, true, 1);
  EXPECT_TRUE(none.IsAdReady("banner"));
  EXPECT_FALSE(none.IsAdReady("level_win"));
}

TEST_F(DesktopDistributionSdkTest, HeadlessAdvertsAnswerAtTheNextUpdateFromTheSettings) {
  struct Case {
    const char* ad;
    double fillRate;
    bool watchToEnd;
    AdResult expected;
    std::vector<bool> fullScreen;
  };
  // Watching to the end matters only for videos: "level_win" succeeds with it off, while
  // "gift_mfzs" fails. At fill rate 0 the answer is NotReady whatever that setting says, and the
  // full-screen callback is not called at all.
  const Case cases[] = {
      {"gift_mfzs", 1, true, AdResult::Success, {true, false}},
      {"gift_mfzs", 1, false, AdResult::Failed, {true, false}},
      {"gift_mfzs", 0, true, AdResult::NotReady, {}},
      {"level_win", 1, false, AdResult::Success, {true, false}},
      {"level_win", 0, true, AdResult::NotReady, {}},
      // The publisher's own rewarded types reach the channel as videos: closed early they pay nothing.
      {"DailyRVButton", 1, false, AdResult::Failed, {true, false}},
      {"UpgradeBooth", 1, true, AdResult::Success, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ad) + " fill " + std::to_string(c.fillRate) + (c.watchToEnd ? " watched" : " closed"));
    settings.adFillRate = c.fillRate;
    settings.rewardedWatchToEnd = c.watchToEnd;
    DesktopDistributionSdk sdk(settings, nullptr, /*headless=*/true, 1);
    Seen seen;
    Open(sdk, c.ad, seen);
    EXPECT_TRUE(seen.results.empty()) << "never inside OpenAd";
    // One short frame is enough, since a headless advert runs no countdown.
    sdk.Update(1.0 / 30);
    EXPECT_EQ(seen.results, std::vector<AdResult>{c.expected});
    EXPECT_EQ(seen.fullScreen, c.fullScreen);
    // Further updates would bring out a second result or a full-screen advert that was still open.
    Advance(sdk, 1);
    EXPECT_EQ(seen.results.size(), 1u) << "one result per request";
    EXPECT_EQ(sdk.fullScreenAd(), "");
  }
}

TEST_F(DesktopDistributionSdkTest, InTheWindowAnAdvertRunsItsCountdownOnTheTimeGivenToUpdate) {
  settings.rewardedVideoSeconds = 5;
  settings.interstitialSeconds = 3;
  settings.rewardedWatchToEnd = false;  // headless only: the window's videos end by their countdown
  struct Case {
    const char* ad;
    double length;
    AdResult expected;
  };
  for (const Case& c : {Case{"gift_mfzs", 5, AdResult::Success}, Case{"level_win", 3, AdResult::Success}}) {
    SCOPED_TRACE(c.ad);
    DesktopDistributionSdk sdk(settings, nullptr, /*headless=*/false, 1);
    Seen seen;
    Open(sdk, c.ad, seen);
    EXPECT_EQ(sdk.fullScreenAd(), c.ad);
    // The wait stops 0.2 seconds short: 4.8 of 5 for the video and 2.8 of 3 for the interstitial.
    // The 0.3 seconds further down pass the end, at 5.1 and 3.1.
    Advance(sdk, c.length - 0.2);
    EXPECT_TRUE(seen.results.empty());
    EXPECT_EQ(seen.fullScreen, std::vector<bool>{true});
    // A second full-screen advert meanwhile opens nothing and is not ready.
    Seen second;
    // Opened directly and not through Open, which would point the full-screen callback at `second`
    // and lose the closing call that `seen` waits for.
    sdk.OpenAd("box_mfzs", [&](AdResult r, const AdResultParams&) { second.results.push_back(r); }, nullptr);
    Advance(sdk, 0.3);
    EXPECT_EQ(seen.results, std::vector<AdResult>{c.expected});
    EXPECT_EQ(seen.fullScreen, (std::vector<bool>{true, false}));
    EXPECT_EQ(second.results, std::vector<AdResult>{AdResult::NotReady});
  }
}

TEST_F(DesktopDistributionSdkTest, EventsLinesGiveTheAdvertsInOrderAndShareTheLogWithThePublisher) {
  settings.sdkInitDelay = 0;
  EventsLog log(EventsPath());
  DesktopDistributionSdk sdk(settings, &log, /*headless=*/true, 1);
  DesktopPublisherSdk publisher(settings, &log);
  publisher.GameStarted("1");
  Seen seen;
  Open(sdk, "level_win", seen);
  // Closes the first advert and moves the SDK's clock to 0.5, the time at which the next one
  // opens.
  sdk.Update(0.5);
  Open(sdk, "gift_mfzs", seen);
  sdk.Update(0.5);
  sdk.CustomEvent("app_home_show");
  sdk.CustomEvent("self_Start", std::map<std::string, std::string>{{"level", "3"}, {"start", "1"}});
  sdk.LevelFinish("L_3", "");
  std::vector<std::pair<std::string, std::string>> got;  // (event, ad or id)
  std::vector<Json> lines = Lines();
  for (const Json& line : lines) {
    if (line["sdk"] == "publisher") {
      got.emplace_back("publisher " + line["event"].get<std::string>(), "");
      continue;
    }
    EXPECT_EQ(line["sdk"], "distribution");
    EXPECT_TRUE(line["t"].is_number());
    // The order of the checks matters only if a line has several of these keys. The "level" of
    // self_Start lies inside "attributes", so that line is still named by its "id".
    const char* key = line.contains("ad") ? "ad" : line.contains("id") ? "id" : "level";
    got.emplace_back(line["event"], line.value(key, ""));
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"publisher GameStarted", ""}, {"adOpen", "level_win"},    {"adClose", "level_win"},
      {"adResult", "level_win"},     {"adOpen", "gift_mfzs"},    {"adClose", "gift_mfzs"},
      {"adResult", "gift_mfzs"},     {"CustomEvent", "app_home_show"}, {"CustomEvent", "self_Start"},
      {"LevelFinish", "L_3"}};
  EXPECT_EQ(got, expected);
  // The checks below index into the lines, so a wrong count has to stop the test here.
  ASSERT_EQ(lines.size(), expected.size());
  EXPECT_EQ(lines[6]["result"], "Success");
  EXPECT_EQ(lines[8]["attributes"]["level"], "3");
  EXPECT_DOUBLE_EQ(lines[4]["t"].get<double>(), 0.5);
}

TEST_F(DesktopDistributionSdkTest, PackageModeIsSpelledTheSdksWayAndAnUnknownOneWarnsOnce) {
  struct Case {
    const char* mode;
    const char* value;
  };
  // Names and the digits themselves are both accepted. Matching is exact: "Cheat" fails on its
  // capital, "1a" on its trailing letter and "-1" on its sign, and each of these answers with an
  // empty string.
  const Case cases[] = {{"none", "0"}, {"common", "1"}, {"sucai", "2"}, {"cheat", "3"},
                        {"4", "4"},    {"0", "0"},      {"Cheat", ""},  {"", ""},
                        {"money", ""}, {"1a", ""},      {"-1", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    settings.packageMode = c.mode;
    LogCapture log;
    DesktopDistributionSdk sdk(settings, nullptr, true, 1);
    EXPECT_EQ(sdk.GetPackageConfig("PackageMode"), c.value);
    // Asked twice on purpose: an unknown mode must still leave a single warning.
    EXPECT_EQ(sdk.GetPackageConfig("PackageMode"), c.value);
    // Taken from PackageModeValue and not from the table, so the SDK and that function have to
    // agree on which modes are known.
    const bool known = PackageModeValue(c.mode).has_value();
    EXPECT_EQ(log.Count(LogLevel::Warn), known ? 0 : 1);
    if (!known) {
      EXPECT_TRUE(log.Contains(std::string("\"") + c.mode + "\""));
    }
  }
}

TEST_F(DesktopDistributionSdkTest, CoreAnswersComeFromTheSettings) {
  settings.channel = "oppo";
  settings.feedback = "QQ 12345";
  settings.remoteValues = {{"jg", "45"}};
  DesktopDistributionSdk sdk(settings, nullptr, true, 1);
  EXPECT_EQ(sdk.GetChannel(), "oppo");
  EXPECT_EQ(sdk.GetPackageConfig("Feedback"), "QQ 12345");
  EXPECT_EQ(sdk.GetPackageConfig("Other"), "");
  EXPECT_FALSE(sdk.IsSupportExit());
  EXPECT_FALSE(sdk.IsMoreGamesEnabled());
  std::vector<bool> fetched;
  sdk.FetchGameConfig(true, [&](bool ok) { fetched.push_back(ok); });
  EXPECT_TRUE(fetched.empty());
  // A configured value reads as empty until the fetch has finished, the same as a key that does
  // not exist.
  EXPECT_EQ(sdk.GetGameConfig("jg"), "");
  Advance(sdk, 1);
  EXPECT_EQ(fetched, std::vector<bool>{true});
  EXPECT_EQ(sdk.GetGameConfig("jg"), "45");
  EXPECT_EQ(sdk.GetGameConfig("hbsh"), "");
  settings.moreGames = true;
  EXPECT_TRUE(DesktopDistributionSdk(settings, nullptr, true, 1).IsMoreGamesEnabled());
}

TEST_F(DesktopDistributionSdkTest, PiecesOpenAndCloseAndTheMiniVideoWaitsForTheNextUpdate) {
  EventsLog log(EventsPath());
  DesktopDistributionSdk sdk(settings, &log, true, 1);
  sdk.OpenSelfRenderAdWhenReady({700, 300, 300, 400}, "mini_video");
  sdk.CloseAd("mini_video");  // before it loaded: never shown
  sdk.Update(0.1);
  // Asked for first but logged third, because it opens at the next Update while the two pieces
  // after it open at once. The earlier request was cancelled before any Update, so it leaves
  // neither an open nor a close in the log.
  sdk.OpenSelfRenderAdWhenReady({700, 300, 300, 400}, "mini_video");
  sdk.OpenSelfRenderAd({0, 1500, 1080, 300}, "load_msg");
  int bannerClosed = 0;
  sdk.OpenAd("banner", [&](AdResult, const AdResultParams&) { ++bannerClosed; }, nullptr);
  sdk.Update(0.1);
  sdk.CloseAd("banner");
  sdk.CloseAd("banner");  // already closed: nothing
  sdk.CloseAd("load_msg");
  EXPECT_EQ(bannerClosed, 1);
  {
    LogCapture warnings;
    // Refused for its zero width; the next call is refused because a banner is not a piece laid
    // over a rectangle. Each gives one warning and no line in the log.
    sdk.OpenSelfRenderAd({0, 0, 0, 100}, "load_msg");
    sdk.OpenSelfRenderAd({0, 0, 100, 100}, "banner");
    EXPECT_EQ(warnings.Count(LogLevel::Warn), 2);
  }
  std::vector<std::string> got;
  for (const Json& line : Lines()) got.push_back(line["event"].get<std::string>() + " " + line["ad"].get<std::string>());
  const std::vector<std::string> expected = {"adOpen load_msg", "adOpen banner", "adOpen mini_video",
                                             "adClose banner", "adClose load_msg"};
  EXPECT_EQ(got, expected);
}

TEST_F(DesktopDistributionSdkTest, TheDesktopPlatformInstallsOneEventsLogForBothSdks) {
  // No such file exists, so the platform runs on default settings.
  const std::string config = (dir / "none.json").string();
  {
    // The inner scope ends the platform before its log is read.
    DesktopPlatform platform(config, dir.string(), /*headless=*/true, 3);
    EXPECT_EQ(&Distribution::Current(), &platform.distribution());
    EXPECT_EQ(platform.eventsPath(), EventsPath());
    Publisher::Current().TrackCustomEvent("a");
    Distribution::Current().CustomEvent("b");
    Publisher::Current().TrackCustomEvent("c");
  }
  std::vector<std::string> got;
  // Publisher lines carry the event under "name" and distribution lines under "id", so the second
  // is the fallback for the first.
  for (const Json& line : Lines()) got.push_back(line["sdk"].get<std::string>() + " " + line.value("name", line.value("id", "")));
  EXPECT_EQ(got, (std::vector<std::string>{"publisher a", "distribution b", "publisher c"}));
}

}  // namespace
}  // namespace bistro
