/*
 * Runs the small Loading scene frame by frame and checks when it gives way to the next scene, and
 * to which one. PlayLoading does the work: it decides when the fake publisher SDK becomes ready,
 * times the load from the controller's own start time, and collects the bar's fill on the way. The
 * tests then look at the resulting Run, at the log or at the remote settings.
 */
#include "game/services/loading_controller.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "services_fixture.h"

namespace bistro::testing {
namespace {

class LoadingControllerTest : public ServicesFixture {
 protected:
  struct Run {
    std::string scene;     // the scene the loading opened, "" if none within the limit
    double seconds = -1;   // game time from the loading's start to the load
    std::vector<float> fills;
  };
  // Plays the loading scene frame by frame; `sdkReadyAt` (seconds, < 0: never)
  // is when the publisher SDK finishes initialising.
  Run PlayLoading(float sdkReadyAt, float maxSeconds = 8) {
    Run run;
    // A scene that fails to load yields a Run with an empty scene name, which the callers' first
    // check rejects.
    if (!SceneManager::Get().LoadNow("Loading")) return run;
    if (sdkReadyAt == 0) sdk.FinishInit();
    double start = -1;
    // The limit is in game time. The default 8 s leaves room for the controller's 5 s time-out to
    // end first.
    for (int frame = 0; frame * kStep < maxSeconds; ++frame) {
      world->Step(kStep);
      // Taken once, while the controller exists, because it goes away with the Loading scene and
      // the duration is worked out after that.
      if (auto* c = world->FindObjectOfType<LoadingController>(); c && start < 0) start = c->_startTime;
      // Checked after the step, so the controller can react one frame later at the earliest. The
      // 0.2 s of slack in the timing tests allows for such frames.
      if (sdkReadyAt > 0 && !sdk.initialized && Time::time >= sdkReadyAt) sdk.FinishInit();
      // Comes before the bar is read, since the bar is gone once another scene has opened.
      if (Scene() != "Loading") {
        run.scene = Scene();
        run.seconds = Time::timeAsDouble - start;
        return run;
      }
      if (GameObject* bar = world->Find("Canvas/Bar")) run.fills.push_back(bar->GetComponent<ui::Image>()->fillAmount);
    }
    return run;
  }
};

TEST_F(LoadingControllerTest, AReadySdkStillMeansAtLeastOneSecondOfLoading) {
  Run run = PlayLoading(0);
  EXPECT_EQ(run.scene, "SampleScene");
  EXPECT_GE(run.seconds, 1.0);
  EXPECT_LT(run.seconds, 1.2);
}

TEST_F(LoadingControllerTest, TheLoadingWaitsForTheSdk) {
  Run run = PlayLoading(2.5f);
  EXPECT_EQ(run.scene, "SampleScene");
  EXPECT_GE(run.seconds, 2.5);
  EXPECT_LT(run.seconds, 2.7);
}

TEST_F(LoadingControllerTest, ASilentSdkIsGivenUpAfterTheTimeOut) {
  // Silences the warning this test provokes on purpose. The capture below still receives it.
  Log::SetQuiet(true);
  LogCapture log;
  Run run = PlayLoading(-1);
  Log::SetQuiet(false);
  EXPECT_EQ(run.scene, "SampleScene");
  EXPECT_GE(run.seconds, 5.0);
  EXPECT_LT(run.seconds, 5.2);
  EXPECT_TRUE(log.Contains("loading: the publisher SDK did not finish initialising in time; going on"));
}

TEST_F(LoadingControllerTest, TheFirstSceneFollowsTheSavedLevelAndTheChannel) {
  struct Case {
    int savedLevel;  // < 0: no saved value
    const char* channel;
    const char* expected;
  } cases[] = {{-1, "common", "SampleScene"}, {-1, "opposd", "TownScene"}, {4, "common", "TownScene"}};
  for (const Case& c : cases) {
    // Each case is a fresh start: without this, a saved level would carry over into the cases
    // after it.
    Prefs::DeleteAll();
    if (c.savedLevel >= 0) Prefs::SetInt("levelNumber", c.savedLevel);
    dist.channel = c.channel;  // the channel is the distribution SDK's answer
    EXPECT_EQ(PlayLoading(0).scene, c.expected) << c.savedLevel << " " << c.channel;
  }
}

TEST_F(LoadingControllerTest, TheSwitchesAreInitialisedFromTheRemoteRecordBeforeTheSceneOpens) {
  // Has to be in place before PlayLoading, as the settings are taken from this record during the
  // loading.
  sdk.remoteItems["ABTestRemoteConfig"] = Json{{"ABTestGAName", "GroupB"}, {"Town", true}};
  LogCapture log;
  Log::SetQuiet(true);
  Run run = PlayLoading(0);
  Log::SetQuiet(false);
  EXPECT_EQ(run.scene, "SampleScene");
  EXPECT_EQ(RemoteConfigsLoader::abTestRemoteConfig.ABTestGAName, "GroupB");
  EXPECT_TRUE(log.Contains("LOADING MAIN SCENE..."));
  EXPECT_TRUE(log.Contains("ABTest : GroupB"));
  EXPECT_EQ(sdk.SubscriberCount(), 0) << "the end-of-initialisation callback is given back";
}

TEST_F(LoadingControllerTest, TheBarFillsSteadilyAndEndsFull) {
  // Ready at 1.6 s, after the one-second minimum, so the bar has to keep rising through the wait
  // for the SDK too.
  Run run = PlayLoading(1.6f);
  ASSERT_FALSE(run.fills.empty());
  EXPECT_LT(run.fills.front(), 0.1f);
  for (size_t i = 1; i < run.fills.size(); ++i) {
    EXPECT_GE(run.fills[i], run.fills[i - 1]) << "frame " << i;
    EXPECT_LE(run.fills[i], 1.0f);
  }
  // The last value collected is from the final frame in the Loading scene, so the bar must be full
  // before the switch and not because of it.
  EXPECT_FLOAT_EQ(run.fills.back(), 1.0f);
}

TEST_F(LoadingControllerTest, ProgressIsTheAverageOfItsTwoHalves) {
  ASSERT_TRUE(SceneManager::Get().LoadNow("Loading"));
  RunFrames(1);
  auto* c = world->FindObjectOfType<LoadingController>();
  // No frame runs between these assignments and the checks, so the controller cannot overwrite
  // them. The average is (0.8 + 0.3) / 2 = 0.55.
  c->_mainSceneProgress = 0.8f;
  c->_sdkWaitProgress = 0.3f;
  EXPECT_FLOAT_EQ(c->LoadingProgress(), 0.55f);
  EXPECT_TRUE(c->IsLoading());
}

}  // namespace
}  // namespace bistro::testing
