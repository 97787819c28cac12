/*
 * Polls the profile each frame and rewrites the label, so star changes need no notification. The
 * label is looked up once, in Awake.
 */
#include "game/economy/star_count.h"

#include <string>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "game/economy/player_profile.h"

namespace bistro {

void StarCount::Awake() { starText = GetComponent<ui::Text>(); }

void StarCount::Update() {
  ui::Text* label = starText.Get();
  PlayerProfile* profile = PlayerProfile::Instance();
  if (label && profile) label->text = std::to_string(profile->stars());
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::StarCount)
