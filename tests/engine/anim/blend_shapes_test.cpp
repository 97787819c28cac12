/*
 * Checks that blend shape weights grow to fit the index set, read as 0 where nothing was set, and
 * refuse bad input with a warning.
 */
#include "engine/anim/blend_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

using BlendShapesTest = WorldFixture;

TEST_F(BlendShapesTest, WeightsByIndexGrowAsSetAndRefuseBadCalls) {
  auto* shapes = world->CreateGameObject("Body")->AddComponent<BlendShapes>();
  EXPECT_EQ(shapes->GetBlendShapeWeight(0), 0);
  shapes->SetBlendShapeWeight(2, 60);
  EXPECT_EQ(shapes->blendShapeCount(), 3);
  EXPECT_EQ(shapes->GetBlendShapeWeight(2), 60);
  EXPECT_EQ(shapes->GetBlendShapeWeight(1), 0);
  EXPECT_EQ(shapes->GetBlendShapeWeight(-1), 0);

  // Too low, too high and not a number: one warning each, with the count and the weights left as
  // they were.
  LogCapture log;
  shapes->SetBlendShapeWeight(-1, 10);
  shapes->SetBlendShapeWeight(BlendShapes::kMaxShapes, 10);
  shapes->SetBlendShapeWeight(0, std::nanf(""));
  EXPECT_EQ(shapes->blendShapeCount(), 3);
  EXPECT_EQ(shapes->GetBlendShapeWeight(0), 0);
  EXPECT_EQ(log.Count(LogLevel::Warn), 3);
  EXPECT_TRUE(log.Contains("BlendShapes on Body"));
}

}  // namespace
}  // namespace bistro::testing
