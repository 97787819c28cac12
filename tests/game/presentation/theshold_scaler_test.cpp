/*
 * Moves a player object away from a marker and checks the marker's scale, which is 0.1 up to a
 * distance of 2.5, 0.05 from 3.5 on, and linear in between.
 */
#include "game/presentation/theshold_scaler.h"

#include <gtest/gtest.h>

#include "world_fixture.h"

namespace bistro::testing {
namespace {

class ThesholdScalerTest : public WorldFixture {};

TEST_F(ThesholdScalerTest, TheMarkerGrowsAsTheCookComesNear) {
  GameObject* cook = world->CreateGameObject("Cook");
  auto* marker = world->CreateGameObject("Marker")->AddComponent<ThesholdScaler>();
  marker->mainPlayer = cook;
  struct Case {
    float distance, scale;
  } cases[] = {{0, 0.1f}, {6, 0.05f}, {3.5f, 0.05f}, {2.5f, 0.1f}, {3, 0.075f}};
  // At distance 3, halfway between the two limits, the expected scale is halfway too: 0.075.
  for (const Case& c : cases) {
    cook->transform().SetPosition({c.distance, 0, 0});
    RunFrames(1);
    EXPECT_NEAR(marker->transform().localScale().x, c.scale, 1e-5f) << "at " << c.distance;
    EXPECT_NEAR(marker->transform().localScale().z, c.scale, 1e-5f);
  }
}

}  // namespace
}  // namespace bistro::testing
