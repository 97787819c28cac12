/*
 * Checks the fake distribution SDK that other tests script and inspect, so that they can rely on
 * its answers. A test sets which placements are ready, opens adverts, and then decides the outcome
 * itself: Update settles interstitials and requests that were not ready, while FinishVideo ends an
 * open video. The fake's public records of opened, closed and showing pieces are compared with
 * what the callbacks reported.
 */
#include "platform/fake_distribution_sdk.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bistro {
namespace {

// What the game sees of one OpenAd: the results, and the full-screen calls in order.
struct FakeSeen {
  std::vector<AdResult> results;
  std::vector<bool> fullScreen;
  // Counts calls of OpenAd's third argument, which runs only for an advert that really opens.
  int starts = 0;
};

void OpenOnFake(FakeDistributionSdk& sdk, const std::string& name, FakeSeen& seen) {
  sdk.onFullScreenAd = [&seen](bool open) { seen.fullScreen.push_back(open); };
  sdk.OpenAd(
      name, [&seen](AdResult r, const AdResultParams&) { seen.results.push_back(r); }, [&seen] { ++seen.starts; });
}

TEST(FakeDistributionSdkTest, EveryVideoRequestGetsExactlyOneResult) {
  struct Case {
    const char* name;
    bool ready;
    // Each entry is one call, so two entries try to answer the same video twice and an empty list
    // leaves it unanswered.
    std::vector<AdResult> finishes;  // FinishVideo calls after the open
    AdResult expected;
    std::vector<bool> fullScreen;
  };
  const Case cases[] = {
      {"watched", true, {AdResult::Success}, AdResult::Success, {true, false}},
      {"closed early", true, {AdResult::Failed}, AdResult::Failed, {true, false}},
      {"finished twice", true, {AdResult::Success, AdResult::Failed}, AdResult::Success, {true, false}},
      {"not ready", false, {}, AdResult::NotReady, {}},
      {"not ready, then a finish", false, {AdResult::Success}, AdResult::NotReady, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDistributionSdk sdk;
    sdk.ready["gift_mfzs"] = c.ready;
    FakeSeen seen;
    OpenOnFake(sdk, "gift_mfzs", seen);
    EXPECT_TRUE(seen.results.empty()) << "never inside OpenAd";
    EXPECT_EQ(sdk.OpenVideos(), c.ready ? 1 : 0);
    // A request that was not ready gets its answer here, before any finish is tried, so the finish
    // in the last row finds nothing to answer.
    sdk.Update(0.1);
    for (AdResult r : c.finishes) sdk.FinishVideo(r);
    // Two more updates show that no late or repeated result follows.
    sdk.Update(0.1);
    sdk.Update(0.1);
    ASSERT_EQ(seen.results.size(), 1u);
    EXPECT_EQ(seen.results[0], c.expected);
    EXPECT_EQ(seen.fullScreen, c.fullScreen);
    EXPECT_EQ(seen.starts, c.ready ? 1 : 0);
    EXPECT_EQ(sdk.fullScreenOpen, 0);
    EXPECT_FALSE(sdk.FinishVideo(AdResult::Success)) << "nothing left to finish";
  }
}

TEST(FakeDistributionSdkTest, InterstitialClosesAtTheNextUpdateAndAMissingOneStillCallsBack) {
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "ready" : "not ready");
    FakeDistributionSdk sdk;
    sdk.readyByDefault = ready;
    FakeSeen seen;
    OpenOnFake(sdk, "level_win", seen);
    EXPECT_EQ(seen.fullScreen, ready ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_TRUE(seen.results.empty());
    // No time needs to pass: the call itself closes the interstitial or reports the missing one.
    sdk.Update(0);
    EXPECT_EQ(seen.fullScreen, ready ? (std::vector<bool>{true, false}) : std::vector<bool>{});
    EXPECT_EQ(seen.results, std::vector<AdResult>{ready ? AdResult::Success : AdResult::NotReady});
    ASSERT_EQ(sdk.opened.size(), 1u);
    EXPECT_EQ(sdk.opened[0].kind, AdKind::Interstitial);
  }
}

// An SDK that answers one video twice: both answers reach the callback, the full screen closes once.
TEST(FakeDistributionSdkTest, AVideoCanBeAnsweredTwice) {
  FakeDistributionSdk sdk;
  FakeSeen seen;
  EXPECT_FALSE(sdk.FinishVideoTwice(AdResult::Success, AdResult::Failed)) << "no video open";
  OpenOnFake(sdk, "gift_mfzs", seen);
  // Both answers arrive inside this call, with no Update in between.
  ASSERT_TRUE(sdk.FinishVideoTwice(AdResult::Success, AdResult::Failed));
  EXPECT_EQ(seen.results, (std::vector<AdResult>{AdResult::Success, AdResult::Failed}));
  EXPECT_EQ(seen.fullScreen, (std::vector<bool>{true, false}));
  EXPECT_EQ(sdk.fullScreenOpen, 0);
  EXPECT_EQ(sdk.OpenVideos(), 0);
}

TEST(FakeDistributionSdkTest, RecordsPiecesAndAnswersConfigurationAfterTheFetch) {
  FakeDistributionSdk sdk;
  sdk.gameConfig["jg"] = "45";
  int bannerClosed = 0;
  sdk.OpenAd("banner", [&](AdResult, const AdResultParams&) { ++bannerClosed; }, nullptr);
  sdk.OpenSelfRenderAd({10, 20, 300, 200}, "load_msg");
  EXPECT_EQ(bannerClosed, 0);
  sdk.CloseAd("banner");
  // The repeated close is still recorded in `closed` and `sequence`, but the callback does not run
  // again.
  sdk.CloseAd("banner");
  EXPECT_EQ(bannerClosed, 1);
  EXPECT_EQ(sdk.showing, std::set<std::string>{"load_msg"});
  ASSERT_EQ(sdk.opened.size(), 2u);
  // Only a piece placed over a rectangle has one, so its presence is checked before it is read.
  // Entry 0 is the banner and entry 1 is "load_msg".
  ASSERT_TRUE(sdk.opened[1].rect);
  EXPECT_FLOAT_EQ(sdk.opened[1].rect->width, 300);
  EXPECT_EQ(sdk.closed, (std::vector<std::string>{"banner", "banner"}));
  EXPECT_EQ(sdk.sequence, (std::vector<std::string>{"open:banner", "place:load_msg", "close:banner", "close:banner"}));
  EXPECT_EQ(sdk.Opens("banner"), 1);
  EXPECT_EQ(sdk.Opens("load_msg"), 1);
  EXPECT_EQ(sdk.Opens("mini_video"), 0);

  std::vector<bool> fetched;
  sdk.FetchGameConfig(true, [&](bool ok) { fetched.push_back(ok); });
  EXPECT_EQ(sdk.GetGameConfig("jg"), "") << "not before the fetch has finished";
  sdk.Update(0);
  // The second update shows that the fetch reports once and not at every update.
  sdk.Update(0);
  EXPECT_EQ(fetched, std::vector<bool>{true});
  EXPECT_EQ(sdk.GetGameConfig("jg"), "45");
}

}  // namespace
}  // namespace bistro
