// The scenes as shipped: they load without a single error, and they hold
// what the restaurant's first minute needs. The levels: shipped_levels_test.
#include "engine/nav/nav_mesh.h"
#include "engine/ui/text.h"
#include "game/levels/level_manager.h"
#include "game/presentation/effects_manager.h"
#include "shipped_fixture.h"

namespace bistro::testing {
namespace {

using ShippedContentTest = ShippedFixture;

TEST_F(ShippedContentTest, TheRestaurantBuildsItsFirstLevelAndNamesIt) {
  LoadScene("SampleScene");
  LevelManager* manager = LevelManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  // Pointers to the lists, so the loop reads the manager's own lists without copying them.
  for (const auto* list : {&manager->levelPrefabs, &manager->levelPrefabs2, &manager->levelPrefabs3,
                           &manager->loopingLevelPrefabs, &manager->loopingLevelPrefabs2,
                           &manager->loopingLevelPrefabs3}) {
    // An empty list would let the inner loop pass without checking a single name.
    EXPECT_FALSE(list->empty());
    for (const std::string& name : *list) EXPECT_NE(manager->LoadLevel(name), nullptr) << name;
  }
  // Looked at after the loop, so loading every listed level must still leave a current level whose
  // board reads level 1.
  ASSERT_TRUE(manager->currLevel);
  EXPECT_EQ(manager->currLevel->levelText->text, "第1关");
  NavMesh& nav = world->GetSystem<NavMesh>();
  EXPECT_TRUE(nav.isBaked());
  NavMeshHit hit;
  // The spawn point may lie at most half a metre off the baked mesh.
  EXPECT_TRUE(nav.SamplePosition(manager->currLevel->playerSpawnPos->position(), 0.5f, hit));
  RunFrames(2);
  GameObject* cook = world->Find("Cook");
  ASSERT_NE(cook, nullptr);
  // The cook must stand within 5 cm of the spawn point once two frames have run.
  EXPECT_LT(math::Distance(cook->transform().position(), manager->currLevel->playerSpawnPos->position()), 0.05f);
}

TEST_F(ShippedContentTest, TheLoadingAndTownScenesLoad) {
  LoadScene("Loading");
  EXPECT_NE(world->Find("LoadingController"), nullptr);
  // Every effect the game spawns has its template: a missing one spawns nothing.
  GameObject* managers = world->Find("Managers");
  // If the managers object is absent this becomes null, and the assertion below reports it instead
  // of a crash.
  EffectsManager* effects = managers ? managers->GetComponent<EffectsManager>() : nullptr;
  ASSERT_NE(effects, nullptr);
  for (const Ref<GameObject>* tpl : {&effects->confettiPrefab, &effects->streamersPrefab, &effects->floatingTextPrefab,
                                     &effects->emojiHappyPrefab, &effects->emojiLovePrefab})
    EXPECT_NE(tpl->Get(), nullptr);
  // No level number is stored in this test's fresh in-memory store, so the town label must fall
  // back to level 1 after one frame.
  LoadScene("TownScene");
  RunFrames(1);
  GameObject* label = world->Find("Canvas/PlayButton/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<ui::Text>()->text, "第1关");
}

}  // namespace
}  // namespace bistro::testing
