/*
 * Starts the manager against a fake publisher SDK and compares its static switches, the captured
 * log lines and the ad conditions sent to the SDK with what a cohort name should give. A test sets
 * the cohort on the fake first and then lets one frame run, because the switches do not change
 * before the manager's first frame. The switches are static members, so they are read without a
 * manager and stay set after the frame that set them. The cohort table covers one name per row;
 * the single tests below it cover remote configuration, scene changes and the two static
 * functions.
 */
#include "game/monetization/ab_test_manager.h"

#include <array>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "game/levels/star_manager.h"
#include "game/monetization/remote_configs_loader.h"
#include "platform/fake_publisher_sdk.h"
#include "world_fixture.h"

namespace bistro {
namespace {

class ABTestManagerTest : public testing::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Publisher::Use(&sdk);
    Log::SetQuiet(true);
  }
  // Undoes SetUp in reverse order. The publisher lets go of the fake here, while the member is
  // still alive.
  void TearDown() override {
    Log::SetQuiet(false);
    Publisher::Use(nullptr);
    WorldFixture::TearDown();
  }
  // A manager that reaches its first frame.
  void StartManager() {
    // Adding the component is not enough: the cohort takes effect during the frame that follows.
    world->CreateGameObject("ABTestManager")->AddComponent<ABTestManager>();
    RunFrames(1);
  }
  // A snapshot of the six switches that a cohort can be seen to move. The defaulted comparison
  // covers all six, so a case also fails when a switch it does not name has changed. Read,
  // kDefaults and the table rows fill the members by position, so a new member needs the same
  // place in each.
  struct Switches {
    bool stars, adFreqMoon, flashNoAds, shorterOnboarding, gemsUI, boosterSet2;
    friend bool operator==(const Switches&, const Switches&) = default;
  };
  static Switches Read() {
    return {ABTestManager::TestingStars,          ABTestManager::TestingAdFreqMoon,
            ABTestManager::TestingFlashNoAdsButton, ABTestManager::TestingShorterOnboardingLevel,
            ABTestManager::TestingGemsUI,          ABTestManager::TestingBoosterSet2};
  }
  // Stars is on from the start. The "Stars" cohort therefore gives the same six values as no match
  // at all, and its log line is what tells the two apart.
  static constexpr Switches kDefaults{true, false, false, false, false, false};

  FakePublisherSdk sdk;
};

struct CohortCase {
  const char* cohort;
  std::optional<const char*> logLine;  // none: nothing logged
  bool stars, adFreqMoon, flashNoAds, shorterOnboarding, gemsUI, boosterSet2;
};

class CohortTableTest : public ABTestManagerTest, public ::testing::WithParamInterface<CohortCase> {};

TEST_P(CohortTableTest, CohortSetsItsSwitchAndLogsItsLine) {
  const CohortCase& c = GetParam();
  sdk.cohort = c.cohort;
  // Has to exist before the manager's first frame, or the cohort's line would be missed.
  LogCapture log;
  StartManager();
  EXPECT_EQ(Read(), (Switches{c.stars, c.adFreqMoon, c.flashNoAds, c.shorterOnboarding, c.gemsUI, c.boosterSet2}));
  if (c.logLine) {
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, *c.logLine);
  } else {
    EXPECT_TRUE(log.lines().empty());
  }
  // The pacing follows the moon switch: 90/60 with it, 120/90 without.
  std::array<int, 4> expected = c.adFreqMoon ? std::array<int, 4>{90, 60, 5, -1} : std::array<int, 4>{120, 90, 5, -1};
  // Empty as long as no conditions were sent, so it is checked before it is dereferenced.
  ASSERT_TRUE(sdk.conditions);
  EXPECT_EQ(*sdk.conditions, expected);
}

// The log line is written out in each row because it cannot be built from the cohort name: "VIP"
// logs "TestingVIP=true", while "TestingTown" logs "TestingTown=true" with no second prefix. The
// rows from "TestingTown" to "VIP" leave all six switches at their defaults and differ by their
// line alone.
INSTANTIATE_TEST_SUITE_P(
    Table, CohortTableTest,
    ::testing::Values(
        CohortCase{"Stars", "TestingStars=true", true, false, false, false, false, false},
        CohortCase{"AdFreqMoon", "TestingAdFreqMoon=true", true, true, false, false, false, false},
        CohortCase{"FlashNoAdsButton", "TestingFlashNoAdsButton=true", true, false, true, false, false, false},
        CohortCase{"ShorterOnboardingLevel", "TestingShorterOnboardingLevel=true", true, false, false, true, false,
                   false},
        CohortCase{"GemsUI", "TestingGemsUI=true", true, false, false, false, true, false},
        CohortCase{"BoosterSet2", "TestingBoosterSet2=true", true, false, false, false, false, true},
        CohortCase{"TestingTown", "TestingTown=true", true, false, false, false, false, false},
        CohortCase{"TestingClientSatisfaction", "TestingClientSatisfaction=true", true, false, false, false, false,
                   false},
        CohortCase{"IdleEarnings", "TestingIdleEarnings=true", true, false, false, false, false, false},
        CohortCase{"TestingMouseTrap", "TestingMouseTrap=true", true, false, false, false, false, false},
        CohortCase{"VIP", "TestingVIP=true", true, false, false, false, false, false},
        // Outside the table: letter case matters, and blanks or near names match nothing.
        CohortCase{"adfreqmoon", std::nullopt, true, false, false, false, false, false},
        CohortCase{"GEMSUI", std::nullopt, true, false, false, false, false, false},
        CohortCase{"AdFreqMoon ", std::nullopt, true, false, false, false, false, false},
        CohortCase{"", std::nullopt, true, false, false, false, false, false},
        CohortCase{"Default", std::nullopt, true, false, false, false, false, false}));

TEST_F(ABTestManagerTest, RemoteConfigurationInUseLeavesEverySwitchAndThePacingAlone) {
  sdk.remoteConfigInUse = true;
  // A cohort that would otherwise change a switch, the pacing and the log, so each of the three
  // checks below would notice if it were applied.
  sdk.cohort = "AdFreqMoon";
  LogCapture log;
  StartManager();
  EXPECT_EQ(Read(), kDefaults);
  EXPECT_FALSE(sdk.conditions);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ABTestManagerTest, FixedSwitchesAnswerTrueForEveryCohort) {
  // Under this cohort, switches such as TestingTown or TestingMouseTrap cannot owe their value to
  // a cohort of their own.
  sdk.cohort = "VIP";
  StartManager();
  EXPECT_TRUE(ABTestManager::TestingVIP);
  EXPECT_TRUE(ABTestManager::TestingUIRVBoost);
  EXPECT_TRUE(ABTestManager::TestingUpgradePlayerBooth);
  EXPECT_TRUE(ABTestManager::TestingNewOnboarding);
  EXPECT_TRUE(ABTestManager::DailyReward);
  EXPECT_TRUE(ABTestManager::GameplayFluidity);
  EXPECT_TRUE(ABTestManager::TestingIdleEarnings);
  EXPECT_TRUE(ABTestManager::TestingMouseTrap);
  EXPECT_TRUE(ABTestManager::TestingTown);
  EXPECT_TRUE(ABTestManager::TestingClientSatisfaction);
  EXPECT_TRUE(ABTestManager::TestingNewBoosters);
}

TEST_F(ABTestManagerTest, SwitchesAreSetOnceAndSurviveSceneLoads) {
  sdk.cohort = "GemsUI";
  auto* manager = world->CreateGameObject("ABTestManager")->AddComponent<ABTestManager>();
  EXPECT_FALSE(ABTestManager::TestingGemsUI);  // not before its first frame
  RunFrames(1);
  EXPECT_TRUE(ABTestManager::TestingGemsUI);
  Ref<ABTestManager> kept = manager;
  // A plain object of the first scene as a control: it must be gone after the unload, which proves
  // that the manager really had something to survive.
  Ref<GameObject> sceneObject = world->CreateGameObject("Floor");
  int first = world->activeScene();
  world->CreateScene("SampleScene");
  world->UnloadScene(first);
  // The cohort changes while the manager lives on. GemsUI is still true three frames later, so the
  // first frame's answer holds.
  sdk.cohort = "";
  RunFrames(3);
  EXPECT_FALSE(sceneObject);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(ABTestManager::TestingGemsUI);
}

// No manager is created here. The function reads the loader's record at the time of the call, so a
// change to the record shows at once, unlike the switches fixed on the first frame.
TEST_F(ABTestManagerTest, DifferentLevelProgressionAnswersTheRemoteRecord) {
  EXPECT_FALSE(ABTestManager::TestingDifferentLevelProgression());
  RemoteConfigsLoader::abTestRemoteConfig.DifferentLevelProgression = true;
  EXPECT_TRUE(ABTestManager::TestingDifferentLevelProgression());
}

TEST_F(ABTestManagerTest, EnableStarsTurnsTheStarBarOn) {
  ABTestManager::TestingStars = false;
  ABTestManager::EnableStars();  // no star manager: only the switch
  EXPECT_TRUE(ABTestManager::TestingStars);

  auto* stars = world->CreateGameObject("Stars")->AddComponent<StarManager>();
  // Turned off first, so that showStars can only be true below because EnableStars reached the
  // instance.
  stars->SetShowStars(false);
  StarManager::Instance = stars;
  ABTestManager::EnableStars();
  EXPECT_TRUE(stars->showStars);
}

}  // namespace
}  // namespace bistro
