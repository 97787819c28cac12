/*
 * Passes the same `timer` to the cook, the booster manager and the timer list so that their
 * durations agree. A missing receiver is skipped without stopping the other two.
 */
#include "game/monetization/roller_blade_booster.h"

#include "engine/core/component_impl.h"
#include "game/items/main_player.h"
#include "game/monetization/booster_manager.h"
#include "game/monetization/rv_ui_manager.h"

namespace bistro {

void RollerBladeBooster::GiveBooster() {
  if (MainPlayer* cook = MainPlayer::Instance.Get()) cook->EnableRollerSkatesForTime(timer);
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->ReportUse(timer, boosterName);
  if (RVUIManager* offer = RVUIManager::Instance.Get()) offer->ReportTimer(timer, kTimerTitle);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::RollerBladeBooster)
