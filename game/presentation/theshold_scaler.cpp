#include "game/presentation/theshold_scaler.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "game/items/main_player.h"

namespace bistro {

void ThesholdScaler::Start() {
  if (!mainPlayer)
    if (MainPlayer* cook = MainPlayer::Instance.Get()) mainPlayer = &cook->gameObject();
}

float ThesholdScaler::ScaleAt(float d) const {
  // min before max: a scene that sets them the wrong way round gets minScale, not a fault
  return std::max(minScale, std::min(maxScale, scaleSpeed * (scaleDist - (d - scaleDist / 2))));
}

void ThesholdScaler::Update() {
  const GameObject* cook = mainPlayer.Get();
  if (!cook) return;
  const float s = ScaleAt(math::Distance(transform().position(), cook->transform().position()));
  transform().SetLocalScale({s, s, s});
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ThesholdScaler)
