/*
 * Checks that CurrentLight takes its values from an enabled Light and falls back to a default sun
 * when there is none.
 */
#include "engine/render/light.h"

#include <gtest/gtest.h>

#include "world_fixture.h"

namespace bistro {
namespace {

using LightTest = testing::WorldFixture;

TEST_F(LightTest, WithoutALightTheDefaultSunShinesDownOnTheScene) {
  LightSetup light = CurrentLight(*world);
  EXPECT_LT(light.direction.y, -0.5f);
  EXPECT_NEAR(math::Magnitude(light.direction), 1, 1e-5);
  EXPECT_GT(light.intensity, 0);
  EXPECT_GT(light.ambientIntensity, 0);
}

TEST_F(LightTest, TheFirstEnabledLightGivesDirectionColourAndShadowStrength) {
  GameObject* g = world->CreateGameObject("Sun");
  // A quarter turn about x tips the forward axis, +z, straight down, and the light shines along
  // it.
  g->transform().SetEulerAngles({90, 0, 0});
  auto* l = g->AddComponent<Light>();
  l->color = {1, 0, 0, 1};
  l->shadowStrength = 0.8f;
  LightSetup light = CurrentLight(*world);
  EXPECT_TRUE(math::ApproxEqual(light.direction, {0, -1, 0}));
  EXPECT_EQ(light.color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(light.shadowStrength, 0.8f);
  // A disabled light counts as no light, so the default's values come back.
  l->SetEnabled(false);
  EXPECT_FLOAT_EQ(CurrentLight(*world).shadowStrength, DefaultLight().shadowStrength);
}

}  // namespace
}  // namespace bistro
