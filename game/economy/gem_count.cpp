/*
 * Polls the player profile every frame and writes its gem total to the object's own label,
 * skipping the write while either is missing.
 */
#include "game/economy/gem_count.h"

#include <string>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "game/economy/player_profile.h"

namespace bistro {

void GemCount::Awake() { gemText = GetComponent<ui::Text>(); }

void GemCount::Update() {
  ui::Text* label = gemText.Get();
  PlayerProfile* profile = PlayerProfile::Instance();
  if (label && profile) label->text = std::to_string(profile->gems());
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::GemCount)
