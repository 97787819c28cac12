// The scenes and the first level as shipped: they load without a single
// error, and they hold what the restaurant's first minute needs.
#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/engine_components.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/nav/nav_path.h"
#include "game/customers/table.h"
#include "game/items/item_pool.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/truck.h"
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

struct ShippedLevel {
  const char* name;
  size_t trucks, cookers, drinkMachines, tables;
};

// Each restaurant level as shipped: its registry is complete, every station,
// seat and target lies on the walkable mesh, and every seat can be walked to
// from the door, so no customer or worker can be stranded by the layout.
TEST_F(ShippedContentTest, EveryRestaurantLevelIsCompleteAndWalkable) {
  for (const ShippedLevel& want : {ShippedLevel{"Level1", 1, 2, 1, 4}, ShippedLevel{"Level2", 2, 3, 2, 5}}) {
    SCOPED_TRACE(want.name);
    GameObject* root = Resources::Load(std::string("Levels/") + want.name);
    ASSERT_NE(root, nullptr) << (Resources::LastErrors().empty() ? "" : Resources::LastErrors()[0]);
    GameObject* level = world->Instantiate(*root);
    auto* registry = level->GetComponent<Level>();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->trucks.size(), want.trucks);
    EXPECT_EQ(registry->cookers.size(), want.cookers);
    EXPECT_EQ(registry->drinkMachines.size(), want.drinkMachines);
    ASSERT_EQ(registry->tables.size(), want.tables);
    ASSERT_EQ(registry->garbageCans.size(), 1u);
    ASSERT_TRUE(registry->playerSpawnPos);
    ASSERT_TRUE(registry->customerSpawnPos);
    EXPECT_TRUE(registry->levelText);

    NavMesh& nav = world->GetSystem<NavMesh>();
    ASSERT_TRUE(nav.Bake(*level, want.name));
    const Vector3 door = registry->customerSpawnPos->position();
    // Within `reach` metres of the mesh end of a path from the door: a seat
    // or a target must be stood on, a pile under its trigger only come near.
    auto reachable = [&](const Vector3& at, const std::string& what, float reach = 0.6f) {
      NavPath path;
      nav.FindPath(door, at, path);
      ASSERT_FALSE(path.corners.empty()) << what << " cannot be walked to from the door";
      EXPECT_LT(math::Distance(path.corners.back() * Vector3(1, 0, 1), at * Vector3(1, 0, 1)), reach) << what;
    };
    constexpr float kPileReach = 1.8f;  // a carrier at a corner of the pile's trigger
    reachable(registry->playerSpawnPos->position(), "the cook's spawn point");
    // Groups are 1 to 3 customers, or up to the level's largest per-table limit.
    int largestGroup = 3;
    if (!registry->maxCustomerPerTableList.empty())
      largestGroup = *std::max_element(registry->maxCustomerPerTableList.begin(), registry->maxCustomerPerTableList.end());
    for (const auto& ref : registry->tables) {
      auto* table = dynamic_cast<Table*>(ref.Get());
      ASSERT_NE(table, nullptr);
      ASSERT_TRUE(table->customerPositioning);
      for (int count = 1; count <= largestGroup; ++count)
        for (int seat = 0; seat < count; ++seat)
          reachable(table->customerPositioning->GetCustomerPosition(seat, count),
                    table->gameObject().name + " seat " + std::to_string(seat) + " of " + std::to_string(count));
      reachable(table->tablePool->transform().position(), table->gameObject().name + " pile", kPileReach);
    }
    for (const auto& ref : registry->cookers) {
      auto* cooker = dynamic_cast<Cooker*>(ref.Get());
      ASSERT_NE(cooker, nullptr);
      reachable(cooker->GetWaiterTarget(), cooker->gameObject().name + " waiter target");
      reachable(cooker->rawStack->transform().position(), cooker->gameObject().name + " raw pile", kPileReach);
      Transform* unloaderTarget = cooker->transform().Find("UnloaderTarget");
      ASSERT_NE(unloaderTarget, nullptr);
      reachable(unloaderTarget->position(), cooker->gameObject().name + " unloader target");
    }
    for (const auto& ref : registry->trucks) {
      auto* truck = dynamic_cast<Truck*>(ref.Get());
      ASSERT_NE(truck, nullptr);
      reachable(truck->unloaderTarget->position(), "a truck's unloader target");
    }
    world->DestroyImmediate(level);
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
