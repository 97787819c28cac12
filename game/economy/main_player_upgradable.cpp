/*
 * Uses the object's name as the pad's save prefix, so renaming the object abandons its saved
 * progress.
 */
#include "game/economy/main_player_upgradable.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"

namespace bistro {

std::string MainPlayerUpgradable::SavePrefixFor() const { return gameObject().name; }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::MainPlayerUpgradable)
