// The upgrade level of a hired worker (the waiter, the unloader): the index of
// the nearest upgrade pad among its parents picks its walking speed and the
// capacity of the pile it carries, each list read at the index clamped to the
// list (an empty list changes nothing).
#pragma once

#include <vector>

#include "engine/nav/nav_mesh_agent.h"
#include "game/economy/upgradable_link.h"
#include "game/items/stack.h"

namespace bistro {

// The pad's current index; 0 without a pad.
inline int WorkerUpgradeIndex(const IUpgradable* pad) { return pad ? pad->GetCurrIdx() : 0; }

// Applies level `idx`: the agent's speed from `speeds`, the pile (one column as tall as
// the capacity) from `sizes`. Either may be null.
void ApplyWorkerLevel(int idx, NavMeshAgent* agent, Stack* pile, const std::vector<float>& speeds,
                      const std::vector<int>& sizes);

}  // namespace bistro
