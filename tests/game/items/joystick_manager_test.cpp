/*
 * Checks how the joystick on/off setting moves between the saved preference, a live
 * JoystickManager and the static JoystickOn() query. Make() puts a manager into the fixture's
 * world, and after one more frame its saved value has to be in force. Without a manager the query
 * must follow the preference itself.
 */
#include "game/items/joystick_manager.h"

#include <gtest/gtest.h>

#include "character_fixture.h"

namespace bistro::testing {
namespace {

class JoystickManagerTest : public CharacterFixture {
 protected:
  JoystickManager* Make(const char* name = "JoystickManager") {
    return world->CreateGameObject(name)->AddComponent<JoystickManager>();
  }
};

TEST_F(JoystickManagerTest, StartsOnAndLoadsTheSavedSettingBeforeItsFirstFrame) {
  EXPECT_TRUE(JoystickManager::JoystickOn()) << "a fresh game has the joystick on";
  // Saved before the manager is made, so the value it loads differs from the default of on checked
  // above.
  Prefs::SetInt("joystick", 0);
  JoystickManager* m = Make();
  EXPECT_EQ(JoystickManager::Instance.Get(), m);
  EXPECT_EQ(IJoystickManager::Instance.Get(), m);
  RunFrames(1);
  EXPECT_FALSE(m->joystickEnabled);
  EXPECT_FALSE(JoystickManager::JoystickOn());
}

TEST_F(JoystickManagerTest, EnableAndDisableAreSaved) {
  JoystickManager* m = Make();
  RunFrames(1);
  m->DisableJoystick();
  // The fallback of -1 tells a setting that was never written from a saved 0.
  EXPECT_EQ(Prefs::GetInt("joystick", -1), 0);
  EXPECT_FALSE(m->IsJoystickEnabled());
  m->EnableJoystick();
  EXPECT_EQ(Prefs::GetInt("joystick", -1), 1);
  EXPECT_TRUE(m->IsJoystickEnabled());
}

TEST_F(JoystickManagerTest, ASecondCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
  JoystickManager* first = Make();
  EXPECT_EQ(first->gameObject().sceneId(), World::kPersistentScene);
  JoystickManager* second = Make("JoystickManager (copy)");
  RunFrames(1);
  EXPECT_EQ(JoystickManager::Instance.Get(), first);
  EXPECT_EQ(world->Find("JoystickManager (copy)"), nullptr);
  (void)second;
}

TEST_F(JoystickManagerTest, WithoutAManagerTheSavedSettingCounts) {
  Prefs::SetInt("joystick", 0);
  EXPECT_FALSE(JoystickManager::JoystickOn());
  Prefs::SetInt("joystick", 1);
  EXPECT_TRUE(JoystickManager::JoystickOn());
}

}  // namespace
}  // namespace bistro::testing
