/*
 * Boots a small scene holding Setup and checks what it does at start-up to the frame rate, the
 * banner, the vibration setting and a bought ad removal. Start loads the scene and runs one frame,
 * so saved values and SDK state must be prepared before it is called.
 */
#include "game/services/setup.h"

#include "game/presentation/haptic_manager.h"
#include "services_fixture.h"

namespace bistro::testing {
namespace {

class SetupTest : public ServicesFixture {
 protected:
  void Start() {
    assets.Write("scenes/Boot", R"({"objects": [{"name": "Managers",
      "components": [{"type": "HapticManager"}, {"type": "Setup"}]}]})");
    ASSERT_TRUE(SceneManager::Get().LoadNow("Boot"));
    RunFrames(1);
  }
};

TEST_F(SetupTest, TheFirstRunSwitchesVibrationOffAndRemembersIt) {
  Start();
  EXPECT_EQ(Setup::targetFrameRate, 30);
  EXPECT_EQ(sdk.bannerShows, 1);
  EXPECT_FALSE(HapticManager::Instance()->hapticEnabled);
  // The fallback of -1 proves that 0 was really saved.
  EXPECT_EQ(Prefs::GetInt("haptic", -1), 0);
  EXPECT_EQ(Prefs::GetInt("hasPlayed"), 1);
}

TEST_F(SetupTest, LaterRunsLeaveVibrationAsThePlayerSetIt) {
  // Marks the game as played before, so the saved vibration value of 1 must survive.
  Prefs::SetInt("hasPlayed", 1);
  Prefs::SetInt("haptic", 1);
  Start();
  EXPECT_TRUE(HapticManager::Instance()->hapticEnabled);
  EXPECT_EQ(Prefs::GetInt("haptic"), 1);
}

TEST_F(SetupTest, ABoughtAdRemovalIsRestored) {
  struct Case {
    bool bought;
    bool alreadyPremium;
    int enables;
  } cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
  for (const Case& c : cases) {
    Prefs::SetInt("boughtNoAds", c.bought ? 1 : 0);
    sdk.premium = c.alreadyPremium;
    // Start reloads the scene for each case, so the count begins again at 0. Premium is enabled
    // just when the removal was bought and is not yet active.
    sdk.premiumEnables = 0;
    Start();
    EXPECT_EQ(sdk.premiumEnables, c.enables) << c.bought << " " << c.alreadyPremium;
  }
}

TEST_F(SetupTest, WithoutAHapticManagerTheFirstRunStillSavesVibrationOff) {
  // There is no HapticManager in this scene, so saving the value cannot depend on finding one.
  assets.Write("scenes/Bare", R"({"objects": [{"name": "Managers", "components": [{"type": "Setup"}]}]})");
  ASSERT_TRUE(SceneManager::Get().LoadNow("Bare"));
  RunFrames(1);
  EXPECT_EQ(Prefs::GetInt("haptic", -1), 0);
  EXPECT_EQ(Prefs::GetInt("hasPlayed"), 1);
}

}  // namespace
}  // namespace bistro::testing
