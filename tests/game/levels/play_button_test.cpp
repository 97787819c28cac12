/*
 * Loads a small town scene with a play button and checks its two tasks: writing the next level's
 * number on its label, and opening the restaurant after a press. The scenes are files in the
 * throw-away asset root, so the button is read from data and finds its label by path. A press
 * first calls the town builder, if there is one, and the scene changes a second later, which is
 * why the tests step the clock.
 */
#include "game/levels/play_button.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/levels/build_manager_link.h"
#include "levels_fixture.h"

namespace bistro::testing {
namespace {

class FakeBuildManager final : public Component, public IBuildManager {
  BISTRO_COMPONENT(FakeBuildManager)
 public:
  template <class V>
  void Fields(V&) {}
  // Counts the calls, so a press that builds twice would show.
  void PlayLevel() override { ++plays; }
  int plays = 0;
};
BISTRO_COMPONENT_IMPL(FakeBuildManager)

class PlayButtonTest : public LevelsFixture {
 protected:
  void SetUp() override {
    LevelsFixture::SetUp();
    // Holds a single named object, and finding that object proves that the scene was built and not
    // just named.
    assets.Write("scenes/SampleScene", R"({"objects": [{"name": "Restaurant"}]})");
    assets.Write("scenes/TownScene", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
                                        {"type": "PlayButton", "levelNumText": "/Canvas/Play/Label"}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})");
  }
};

TEST_F(PlayButtonTest, TheLabelNamesTheNextLevelOneBased) {
  // The saved number counts from zero, so 2 is shown as 3.
  Prefs::SetInt("levelNumber", 2);
  ASSERT_TRUE(SceneManager::Get().LoadNow("TownScene"));
  RunFrames(1);
  EXPECT_EQ(world->Find("Canvas/Play/Label")->GetComponent<ui::Text>()->text, "第3关");
}

TEST_F(PlayButtonTest, ASavedNumberPastTheLastLevelNamesTheLastLevel) {
  // The largest int: adding one for the label would overflow, so the number has to be capped
  // first. The last level is 10000.
  Prefs::SetInt("levelNumber", 2147483647);
  Log::SetQuiet(true);
  ASSERT_TRUE(SceneManager::Get().LoadNow("TownScene"));
  RunFrames(1);
  Log::SetQuiet(false);
  EXPECT_EQ(world->Find("Canvas/Play/Label")->GetComponent<ui::Text>()->text, "第10000关");
}

TEST_F(PlayButtonTest, APressBuildsThenOpensTheRestaurantASecondLater) {
  GameObject* town = world->CreateGameObject("Build");
  // Loading a scene clears the objects of the one before, so the builder has to be kept to be
  // there when the button is pressed.
  world->DontDestroyOnLoad(town);
  auto* build = town->AddComponent<FakeBuildManager>();
  IBuildManager::Instance = build;
  ASSERT_TRUE(SceneManager::Get().LoadNow("TownScene"));
  RunFrames(1);
  ASSERT_TRUE(world->Find("Canvas/Play")->GetComponent<ui::Button>()->Click());
  EXPECT_EQ(build->plays, 1);
  // 0.9 seconds is just short of the delay and the 0.2 below passes it, which pins the second from
  // both sides.
  RunSeconds(0.9f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "TownScene");
  RunSeconds(0.2f);
  RunFrames(2);  // an asynchronous load: parsed in one frame, built in the next
  EXPECT_EQ(SceneManager::ActiveSceneName(), "SampleScene");
  EXPECT_NE(world->Find("Restaurant"), nullptr);
}

TEST_F(PlayButtonTest, WithoutATownBuilderThePressStillOpensTheRestaurant) {
  ASSERT_TRUE(SceneManager::Get().LoadNow("TownScene"));
  RunFrames(1);
  // Calls the handler directly, without the click.
  world->Find("Canvas/Play")->GetComponent<PlayButton>()->Play();
  RunSeconds(1.2f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "SampleScene");
}

}  // namespace
}  // namespace bistro::testing
