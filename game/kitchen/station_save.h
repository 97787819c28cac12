// The saved piles of kitchen stations.
//
// Keys: "LVL" + the current level number + an object name + a suffix. A
// cooker's keys take the name of the object that carries its upgrade pad (its
// own when it has none yet); a truck's take the truck's own name.
//
// A saved count is the count of its pile. Carriers take from piles without
// telling the station, so a station compares its piles with what it last
// wrote every frame (SaveCountIfChanged) and writes only the changes.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "game/items/stack.h"

namespace bistro {

// The level number the keys are made with: the level manager's, else the saved one.
int StationLevelNumber();
// "LVL" + level number + the object's name.
std::string LevelSavePrefix(const GameObject& owner);
std::string StationSavePrefix(const Component& station);

// Whether the station sits under its upgrade pad's current form (the root the
// pad shows). A station with no pad above it, or under a pad with no usable
// form, is current.
bool StationIsCurrentUpgrade(const Component& station);

// Writes `count` under `key` when it differs from `last` (what was last
// written or read), and remembers it.
void SaveCountIfChanged(const std::string& key, int count, int& last);

// Spawns copies of `prefab` at `at`, with no rotation, into `pile`: `wanted`
// of them, never more than the pile has room for (a negative number is 0).
// A copy that cannot go on the pile is destroyed. Returns the pile's count.
int RestorePile(Stack& pile, const GameObject& prefab, int wanted, const Vector3& at);

}  // namespace bistro
