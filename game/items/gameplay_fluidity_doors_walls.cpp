/*
 * Swaps the wall groups once, at Start, so changing the switch later does not affect a level
 * already started; either group may be unset.
 */
#include "game/items/gameplay_fluidity_doors_walls.h"

#include "engine/core/component_impl.h"
#include "game/monetization/ab_test_manager.h"

namespace bistro {

void GamePlayFluidityABManagerDoorsWalls::Start() {
  if (!ABTestManager::GameplayFluidity) return;
  if (GameObject* original = OriginalGroup.Get()) original->SetActive(false);
  if (GameObject* fluid = FluidGroup.Get()) fluid->SetActive(true);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::GamePlayFluidityABManagerDoorsWalls)
