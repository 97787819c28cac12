/*
 * Checks how scenes replace or join one another in a running world. The fixture writes two small
 * scene files into a temporary asset folder, and the tests load them by name and then look for
 * their objects in the world. LoadNow does its work during the call, while LoadScene and
 * LoadSceneAsync leave theirs to the frames that RunFrames steps through.
 */
#include <gtest/gtest.h>

#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "temp_assets.h"
#include "test_components.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

class SceneManagerTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    RegisterTestComponents();
    // The list is a static shared by the whole process, so entries left by an earlier test would
    // spoil the exact comparison of the call order.
    Probe::calls.clear();
    // Board is listed before Shelf, so its rawStack path names an object in a later root. The load
    // can only bind it once both trees exist.
    assets.Write("scenes/Town", R"({"objects": [
      {"name": "Board", "components": [{"type": "Probe"}, {"type": "Station", "rawStack": "/Shelf/Pile"}]},
      {"name": "Shelf", "children": [{"name": "Pile", "components": [{"type": "Probe"}, {"type": "Pile"}]}]} ]})");
    assets.Write("scenes/Shop", R"({"objects": [{"name": "Counter", "components": [{"type": "Probe"}]}]})");
  }
  TempAssets assets;
};

TEST_F(SceneManagerTest, LoadIsDeferredAndAllCreationRunsBeforeAnyStart) {
  SceneManager::LoadScene("Town");
  EXPECT_EQ(world->Find("Board"), nullptr);
  RunFrames(1);
  EXPECT_EQ(Probe::calls, (std::vector<std::string>{"Awake Board", "Awake Pile", "Start Board", "Start Pile"}));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Town");
  auto* station = world->Find("Board")->GetComponent<Station>();
  EXPECT_EQ(&station->rawStack->gameObject(), world->Find("Shelf/Pile")) << "cross-root references reach the copies";
}

TEST_F(SceneManagerTest, SingleLoadKeepsOnlyPersistentObjectsAndCommitsFirst) {
  GameObject* keep = world->CreateGameObject("Keep");
  world->DontDestroyOnLoad(keep);
  ASSERT_TRUE(SceneManager::Get().LoadNow("Town"));
  int commits = 0;
  std::vector<std::string> loaded;
  // Both callbacks are added after Town is in, so the counts cover the Shop load alone.
  SceneManager::Get().beforeLoad.push_back([&] { ++commits; });
  SceneManager::Get().sceneLoaded.push_back([&](const std::string& n, LoadSceneMode) { loaded.push_back(n); });
  SceneManager::LoadScene("Shop");
  RunFrames(1);
  EXPECT_EQ(world->Find("Board"), nullptr);
  EXPECT_NE(world->Find("Counter"), nullptr);
  EXPECT_NE(world->Find("Keep"), nullptr);
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(loaded, std::vector<std::string>{"Shop"});
}

TEST_F(SceneManagerTest, AdditiveLoadAndUnload) {
  ASSERT_TRUE(SceneManager::Get().LoadNow("Town"));
  SceneManager::LoadScene("Shop", LoadSceneMode::Additive);
  RunFrames(1);
  EXPECT_NE(world->Find("Board"), nullptr);
  EXPECT_NE(world->Find("Counter"), nullptr);
  // Unlike LoadScene, this acts during the call: Counter is gone with no frame run in between.
  SceneManager::UnloadScene("Shop");
  EXPECT_EQ(world->Find("Counter"), nullptr);
  EXPECT_NE(world->Find("Board"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressThenCompletes) {
  auto op = SceneManager::LoadSceneAsync("Shop");
  bool completed = false;
  op->completed.push_back([&] { completed = true; });
  EXPECT_FALSE(op->isDone);
  // An async load takes two frames here. The first stops at 0.9 with nothing created, and the
  // second creates the objects, sets isDone and runs the completed callbacks.
  RunFrames(1);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world->Find("Counter"), nullptr);
  RunFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(completed);
  EXPECT_NE(world->Find("Counter"), nullptr);
}

TEST_F(SceneManagerTest, MissingSceneFailsWithoutTouchingTheCurrentOne) {
  ExpectError("scenes/Nowhere.json: missing template");
  Log::SetQuiet(true);
  ASSERT_TRUE(SceneManager::Get().LoadNow("Town"));
  EXPECT_FALSE(SceneManager::Get().LoadNow("Nowhere"));
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  RunFrames(2);
  // A failed load also ends with isDone set, so code that waits on isDone has to look at failed as
  // well.
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_NE(world->Find("Board"), nullptr);
  Log::SetQuiet(false);
}

}  // namespace
}  // namespace bistro::testing
