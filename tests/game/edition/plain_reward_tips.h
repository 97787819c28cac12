// The reward confirmation popup at its smallest: the popup with its bonus part
// and description, and the rows given; no icons, no animator.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/edition/reward_tips.h"

namespace bistro::testing {

inline RewardTips* MakePlainRewardTips(World& world, std::vector<AdTypeExtraRewardData> rows) {
  GameObject* root = world.CreateGameObject("RewardTips");
  root->SetActive(false);  // its fields are set before it wakes
  auto* tips = root->AddComponent<RewardTips>();
  GameObject* popup = world.CreateGameObject("Popup", &root->transform());
  tips->popup = popup;
  tips->objBonus = world.CreateGameObject("Bonus", &popup->transform());
  tips->txtDes = world.CreateGameObject("Des", &popup->transform())->AddComponent<ui::Text>();
  tips->adTypeDatas = std::move(rows);
  root->SetActive(true);
  return tips;
}

}  // namespace bistro::testing
