// The ghost of a locked station or table: a faint see-through copy of its
// shapes where it will stand, so the player sees what a pad opens and where.
// It is made of mesh renderers only (no colliders, no navigation obstacles),
// so it never blocks walking nor changes the walking mesh.
//
// The copy follows the guarded object as it will come up: active children
// only, and under an upgrade pad only the form of its first level (not the
// pad's own discs, display or workers).
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace bistro {

inline constexpr const char* kLockedGhostName = "LockedGhost";
inline constexpr float kLockedGhostAlpha = 0.28f;

// True when `guarded` holds a station (cooker, drink machine, truck) or a table.
bool WantsLockedGhost(const GameObject& guarded);
// Builds the ghost of `guarded` as a new child of `guarded`'s parent, with the
// same place, turn and size; none when there is nothing to draw.
GameObject* BuildLockedGhost(GameObject& guarded);

}  // namespace bistro
