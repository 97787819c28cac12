/*
 * Checks HapticManager against a recording device: which impacts get through, how the switch is
 * saved under "haptic", and what becomes of a second manager. The saved switch is read during the
 * first frame, so a test runs one before it relies on the switch.
 */
#include "game/presentation/haptic_manager.h"

#include <vector>

#include <gtest/gtest.h>

#include "presentation_fixture.h"

namespace bistro {
namespace {

using HapticManagerTest = testing::PresentationFixture;

TEST_F(HapticManagerTest, ImpactsReachTheDeviceOnlyWhileEnabled) {
  auto* h = world->CreateGameObject("Haptics")->AddComponent<HapticManager>();
  RunFrames(1);
  h->HapticLight();
  h->HapticMedium();
  h->HapticHeavy();
  h->DisableHaptic();
  h->HapticHeavy();
  // Four impacts were asked for; the one after DisableHaptic is absent.
  EXPECT_EQ(haptics.impacts,
            (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Medium, HapticImpact::Heavy}));
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Prefs::GetInt("haptic", -1), 0);
  h->EnableHaptic();
  EXPECT_EQ(Prefs::GetInt("haptic", -1), 1);
  h->HapticLight();
  EXPECT_EQ(haptics.impacts.size(), 4u);
}

TEST_F(HapticManagerTest, SavedSwitchIsReadBeforeTheFirstFrame) {
  Prefs::SetInt("haptic", 0);
  auto* h = world->CreateGameObject("Haptics")->AddComponent<HapticManager>();
  // Until the first frame the field still has its default of true, whatever was saved.
  EXPECT_TRUE(h->hapticEnabled);
  RunFrames(1);
  EXPECT_FALSE(h->hapticEnabled);
  h->HapticLight();
  EXPECT_TRUE(haptics.impacts.empty());
}

TEST_F(HapticManagerTest, SecondManagerRemovesItselfAndKeepsItsObject) {
  auto* first = world->CreateGameObject("Haptics")->AddComponent<HapticManager>();
  GameObject* other = world->CreateGameObject("Other");
  Ref<HapticManager> second = other->AddComponent<HapticManager>();
  Ref<GameObject> otherRef = other;
  RunFrames(1);
  EXPECT_FALSE(second);
  // Only the duplicate component is removed. Its object may carry other components and has to
  // stay.
  EXPECT_TRUE(otherRef);
  EXPECT_EQ(HapticManager::Instance(), first);
  EXPECT_EQ(first->gameObject().sceneId(), World::kPersistentScene);
}

}  // namespace
}  // namespace bistro
