// What a run keeps in process-wide state: it carries across scene loads and
// is gone when the world goes, so the next world starts as a new launch.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/component_impl.h"
#include "game/economy/player_profile.h"
#include "game/levels/level.h"
#include "game/levels/level_analytics.h"
#include "game/presentation/haptic_manager.h"
#include "game/presentation/sound_manager.h"
#include "game/staff/waiter.h"
#include "services_fixture.h"

namespace bistro::testing {

// A station a waiter has claimed.
struct ClaimedStation final : Component, WaiterPickup {
  BISTRO_COMPONENT(ClaimedStation)
  template <class V>
  void Fields(V&) {}
};

}  // namespace bistro::testing

// Stands at global scope and names the type in full, so the namespace is closed before it and
// opened again after.
BISTRO_COMPONENT_IMPL(bistro::testing::ClaimedStation)

namespace bistro::testing {
namespace {

class RunStateTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Unlike the fixture's Loading scene, this one has an ABTestManager and no LoadingController.
    // The cohort switches get set, and nothing opens another scene by itself.
    assets.Write("scenes/Start", R"({"objects": [
      {"name": "Global", "components": [{"type": "Global"}]},
      {"name": "Managers", "components": [{"type": "Setup"}, {"type": "RemoteConfigsLoader"},
                                          {"type": "HapticManager"}, {"type": "ABTestManager"}]}]})");
  }
  // A launch: the bridge, the start-up scene and its first frame, then what the run sets on its way.
  void Launch() {
    bridge = MakeBridge();
    // The cohort has to be known before the scene loads, because ABTestManager sets its switches
    // from it during the launch.
    sdk.cohort = "GemsUI";
    ASSERT_TRUE(SceneManager::Get().LoadNow("Start"));
    RunFrames(1);
    // From here on each statement moves some process-wide state off its starting value: the count
    // to 1, the test name to "B" and the claim list to one entry. Otherwise a reset could not be
    // told from state that was never touched.
    Global::AddGameUpgradeOrUnlockTimes();
    RemoteConfigsLoader::abTestRemoteConfig.ABTestGAName = "B";
    GameObject* level = world->CreateGameObject("Level");
    level->AddComponent<Level>();
    Waiter::waiterTargetCookers.emplace_back(level->AddComponent<ClaimedStation>());
  }
  int BannersShown() const {
    return dist.Opens("banner");
  }

  FakeBridge* bridge = nullptr;
};

TEST_F(RunStateTest, ASceneLoadKeepsTheRunsSingletonsSwitchesAndCounts) {
  Launch();
  ASSERT_TRUE(ABTestManager::TestingGemsUI);
  // Pairs the object seen before the load with a way to fetch it again afterwards.
  struct Kept {
    const char* what;
    Object* before;
    std::function<Object*()> now;
  };
  // Start holds no SoundManager, so asking for its instance makes one here, before the load. As
  // asking again could equally make a new one, the loop below compares identity and does not
  // settle for non-null.
  const std::vector<Kept> kept = {
      {"Global", Global::Instance.Get(), [] { return Global::Instance.Get(); }},
      {"HapticManager", HapticManager::Instance(), [] { return HapticManager::Instance(); }},
      {"RemoteConfigsLoader", RemoteConfigsLoader::Instance(), [] { return RemoteConfigsLoader::Instance(); }},
      {"SoundManager", SoundManager::Instance(), [] { return SoundManager::Instance(); }},
      {"PlayerProfile", PlayerProfile::Instance(), [] { return PlayerProfile::Instance(); }},
      {"LevelAnalytics", LevelAnalytics::Instance(), [] { return LevelAnalytics::Instance(); }},
      {"the red-envelope check", bridge, [] { return dynamic_cast<Object*>(IHongbaoCtrl::Instance.Get()); }},
  };

  SceneManager::LoadScene("SampleScene");
  RunFrames(1);
  for (const Kept& k : kept) {
    ASSERT_NE(k.before, nullptr) << k.what;
    EXPECT_EQ(k.now(), k.before) << k.what << " is the same one after the load";
  }
  EXPECT_TRUE(Waiter::waiterTargetCookers.empty()) << "claims on the old scene's stations are dropped";
  EXPECT_TRUE(ABTestManager::TestingGemsUI);
  EXPECT_EQ(RemoteConfigsLoader::abTestRemoteConfig.ABTestGAName, "B");
  // A restaurant load leaves the count from Launch alone; a town load would have set it to 0.
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 1);
  EXPECT_EQ(Setup::targetFrameRate, Setup::kTargetFrameRate);
  EXPECT_TRUE(Global::showBanner);
  // The record is not cleared in this test, so it covers both the launch and the second load.
  EXPECT_EQ(BannersShown(), 1);
}

TEST_F(RunStateTest, TheNextWorldStartsAsANewLaunch) {
  Launch();
  ASSERT_EQ(BannersShown(), 1);
  // The old world must be gone before the next is made. Assigning a new one directly would
  // construct it while the old world was still alive.
  world.reset();

  world = std::make_unique<World>();
  // These checks run before any scene is loaded, so the values must have been reset with the
  // worlds and not by components starting up.
  EXPECT_FALSE(Global::showBanner);
  EXPECT_EQ(Global::GameUpgradeOrUnlockTimes, 0);
  EXPECT_EQ(Setup::targetFrameRate, 0);
  EXPECT_FALSE(ABTestManager::TestingGemsUI);
  EXPECT_TRUE(ABTestManager::TestingStars);
  EXPECT_EQ(RemoteConfigsLoader::abTestRemoteConfig.ABTestGAName, "Default");
  EXPECT_TRUE(Waiter::waiterTargetCookers.empty());

  // The fake SDKs belong to the fixture and outlive the world, so their cohort and advert record
  // have to be cleared by hand.
  sdk.cohort.clear();
  dist.opened.clear();
  // The first bridge was destroyed with its world, which leaves the old pointer dangling until it
  // is replaced here.
  bridge = MakeBridge();
  ASSERT_TRUE(SceneManager::Get().LoadNow("Start"));
  RunFrames(1);
  EXPECT_EQ(BannersShown(), 1) << "the new run shows its banner";
  EXPECT_FALSE(ABTestManager::TestingGemsUI) << "this launch's cohort is none";
}

}  // namespace
}  // namespace bistro::testing
