/*
 * Starts the magnet on the cook, has the manager set this object active again after the same
 * `time`, and shows the timer row; an absent manager or cook skips its step.
 */
#include "game/monetization/magnet_booster.h"

#include "engine/core/component_impl.h"
#include "game/items/main_player.h"
#include "game/monetization/booster_manager.h"
#include "game/monetization/rv_ui_manager.h"

namespace bistro {

void MagnetBooster::GiveBooster() {
  if (MainPlayer* cook = MainPlayer::Instance.Get()) cook->EnableMagnetForTime(time);
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->ReportBooster(*this, time);
  if (RVUIManager* offer = RVUIManager::Instance.Get()) offer->ReportTimer(time, kTimerTitle);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::MagnetBooster)
