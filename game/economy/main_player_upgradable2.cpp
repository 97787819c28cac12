/*
 * Fills in CarryPad's hooks for the combined pad: raising the speeds after loading, wording the
 * next step and reporting a bought one.
 */
#include "game/economy/main_player_upgradable2.h"

#include "engine/core/component_impl.h"
#include "game/monetization/ab_test_manager.h"
#include "platform/publisher_sdk.h"

namespace bistro {

void MainPlayerUpgradable2::OnLoaded() {
  if (!ABTestManager::GameplayFluidity || fluidApplied_) return;
  fluidApplied_ = true;
  for (float& speed : speedUpgrades) speed += kFluidSpeedBonus;
  // Written after the bonus loop, so the first entry ends at exactly 7, not 9.
  if (!speedUpgrades.empty()) speedUpgrades[0] = kFluidFirstSpeed;
}

void MainPlayerUpgradable2::OnRefresh() {
  ui::Text* text = descText.Get();
  if (!text) return;
  // Speed is tested first, so a step that raises both is announced as speed.
  if (GetSpeed() < GetNextSpeed())
    text->text = kSpeedText;
  else if (GetStackSize() < GetNextStackSize())
    text->text = kStackText;
}

void MainPlayerUpgradable2::OnUpgraded() {
  Publisher::Current().TrackCustomEvent(kEventPrefix + std::to_string(currIdx));
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::MainPlayerUpgradable2)
