/*
 * Checks that the component swaps two child groups within its first frame, the original going off
 * and the fluid one on, and that an unset group is passed over.
 */
#include "game/items/gameplay_fluidity_doors_walls.h"

#include <gtest/gtest.h>

#include "game/monetization/ab_test_manager.h"
#include "world_fixture.h"

namespace bistro::testing {
namespace {

using GameplayFluidityWallsTest = WorldFixture;

TEST_F(GameplayFluidityWallsTest, TheFluidWallsReplaceTheOriginalBeforeTheFirstFrame) {
  // The expectations below hold only with the switch on, so the test stops here if it is off.
  ASSERT_TRUE(ABTestManager::GameplayFluidity);
  GameObject* walls = world->CreateGameObject("Walls");
  GameObject* original = world->CreateGameObject("Original", &walls->transform());
  GameObject* fluid = world->CreateGameObject("Fluid", &walls->transform());
  // Starts inactive, so its active state after the frame can only come from the swap.
  fluid->SetActive(false);
  auto* variant = walls->AddComponent<GamePlayFluidityABManagerDoorsWalls>();
  variant->OriginalGroup = original;
  variant->FluidGroup = fluid;
  EXPECT_TRUE(original->activeSelf()) << "nothing changes at creation";
  RunFrames(1);
  EXPECT_FALSE(original->activeSelf());
  EXPECT_TRUE(fluid->activeSelf());
}

TEST_F(GameplayFluidityWallsTest, AMissingGroupIsSkipped) {
  GameObject* walls = world->CreateGameObject("Walls");
  GameObject* original = world->CreateGameObject("Original", &walls->transform());
  walls->AddComponent<GamePlayFluidityABManagerDoorsWalls>()->OriginalGroup = original;
  RunFrames(1);
  EXPECT_FALSE(original->activeSelf());
}

}  // namespace
}  // namespace bistro::testing
