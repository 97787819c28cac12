// The scenes and the first level as shipped: they load without a single
// error, and they hold what the restaurant's first minute needs.
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/engine_components.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "game/items/item_pool.h"
#include "game/levels/level_manager.h"
#include "levels_fixture.h"

namespace bistro::testing {
namespace {

class ShippedContentTest : public LevelsFixture {
 protected:
  void SetUp() override {
    LevelsFixture::SetUp();
    AssetRoots::ClearExtra();  // the real assets/ folder only
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterEngineComponents(r);
    RegisterGameComponents(r);
    // The layer names that templates use come with the physics settings.
    if (auto settings = AssetRoots::Resolve("data/physics")) world->GetSystem<PhysicsWorld>().LoadSettings(*settings);
  }
  // Loads a scene now; every error line of the load fails the test.
  void LoadScene(const std::string& name) {
    LogCapture log;
    EXPECT_TRUE(SceneManager::Get().LoadNow(name)) << name;
    for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << name << ": " << line.text;
  }
};

TEST_F(ShippedContentTest, TheFirstLevelHasItsRegistryAndAFullRawPile) {
  GameObject* level = Resources::Load("Levels/Level1");
  ASSERT_NE(level, nullptr) << (Resources::LastErrors().empty() ? "" : Resources::LastErrors()[0]);
  auto* registry = level->GetComponent<Level>();
  ASSERT_NE(registry, nullptr);
  ASSERT_EQ(registry->garbageCans.size(), 1u);
  EXPECT_TRUE(registry->garbageCans[0]);
  EXPECT_TRUE(registry->playerSpawnPos);
  EXPECT_TRUE(registry->customerSpawnPos);
  EXPECT_TRUE(registry->levelText);

  std::vector<ItemPool*> sources;
  for (ItemPool* pool : level->GetComponentsInChildren<ItemPool>(true))
    if (pool->poolType == PoolType::Source && pool->itemType == ItemType::Raw) sources.push_back(pool);
  ASSERT_EQ(sources.size(), 1u);
  Stack* pile = sources[0]->stack.Get();
  ASSERT_NE(pile, nullptr);
  ASSERT_GE(pile->stackItems.size(), 5u) << "enough for a full carry";
  for (const auto& item : pile->stackItems) {
    ASSERT_TRUE(item);
    EXPECT_EQ(item->itemType, ItemType::Raw);
    EXPECT_EQ(&item->transform().parent()->gameObject(), &pile->gameObject());
  }
}

TEST_F(ShippedContentTest, TheRestaurantBuildsItsFirstLevelAndNamesIt) {
  LoadScene("SampleScene");
  LevelManager* manager = LevelManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  for (const auto* list : {&manager->levelPrefabs, &manager->levelPrefabs2, &manager->levelPrefabs3,
                           &manager->loopingLevelPrefabs, &manager->loopingLevelPrefabs2,
                           &manager->loopingLevelPrefabs3}) {
    EXPECT_FALSE(list->empty());
    for (const std::string& name : *list) EXPECT_NE(manager->LoadLevel(name), nullptr) << name;
  }
  ASSERT_TRUE(manager->currLevel);
  EXPECT_EQ(manager->currLevel->levelText->text, "第1关");
  NavMesh& nav = world->GetSystem<NavMesh>();
  EXPECT_TRUE(nav.isBaked());
  NavMeshHit hit;
  EXPECT_TRUE(nav.SamplePosition(manager->currLevel->playerSpawnPos->position(), 0.5f, hit));
  RunFrames(2);
  GameObject* cook = world->Find("Cook");
  ASSERT_NE(cook, nullptr);
  EXPECT_LT(math::Distance(cook->transform().position(), manager->currLevel->playerSpawnPos->position()), 0.05f);
}

TEST_F(ShippedContentTest, TheLoadingAndTownScenesLoad) {
  LoadScene("Loading");
  EXPECT_NE(world->Find("LoadingController"), nullptr);
  LoadScene("TownScene");
  RunFrames(1);
  GameObject* label = world->Find("Canvas/PlayButton/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<ui::Text>()->text, "第1关");
}

}  // namespace
}  // namespace bistro::testing
