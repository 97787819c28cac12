/*
 * Checks how a skate's level turns into materials on its renderers. SetUp builds a skate with
 * three child parts, and the tests call SetLevel and read the materials straight back. No frame
 * runs in between, so the change has to be complete when SetLevel returns.
 */
#include "game/items/roller_skate.h"

#include <gtest/gtest.h>

#include "world_fixture.h"

namespace bistro::testing {
namespace {

class RollerSkateTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    GameObject* g = world->CreateGameObject("LeftSkate");
    skate = g->AddComponent<RollerSkate>();
    skate->levelMaterials = {"PlasticRed", "PlasticBlue", "Metal"};
    skate->levelMaterials2 = {"PlasticWhite"};
    // Each part starts as Wood, a name in neither list, so a renderer that SetLevel left alone can
    // be told from one it wrote.
    for (auto* field : {&skate->colorMr, &skate->colorMr2, &skate->colorMr3}) {
      auto* r = world->CreateGameObject("Part", &g->transform())->AddComponent<MeshRenderer>();
      r->material = "Wood";
      *field = r;
    }
  }
  RollerSkate* skate = nullptr;
};

struct LevelCase {
  int level;
  const char* wheels;
};

class RollerSkateLevelTest : public RollerSkateTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(RollerSkateLevelTest, TheLevelPicksTheMaterialClampedToTheList) {
  skate->SetLevel(GetParam().level);
  EXPECT_EQ(skate->colorMr2->material, GetParam().wheels);
  EXPECT_EQ(skate->colorMr3->material, GetParam().wheels);
  EXPECT_EQ(skate->colorMr->material, "Wood") << "a one-material body keeps its look";
}

// Three materials give indices 0 to 2: -3 is raised to 0 and 9 is lowered to 2.
INSTANTIATE_TEST_SUITE_P(Levels, RollerSkateLevelTest,
                         ::testing::Values(LevelCase{-3, "PlasticRed"}, LevelCase{0, "PlasticRed"},
                                           LevelCase{1, "PlasticBlue"}, LevelCase{2, "Metal"}, LevelCase{9, "Metal"}));

// After the empty list, the null colorMr2 must not keep colorMr3 from getting Metal.
TEST_F(RollerSkateTest, EmptyListsAndMissingRenderersChangeNothing) {
  skate->levelMaterials.clear();
  skate->SetLevel(1);
  EXPECT_EQ(skate->colorMr2->material, "Wood");
  skate->colorMr2 = nullptr;
  skate->levelMaterials = {"Metal"};
  skate->SetLevel(0);
  EXPECT_EQ(skate->colorMr3->material, "Metal");
}

}  // namespace
}  // namespace bistro::testing
