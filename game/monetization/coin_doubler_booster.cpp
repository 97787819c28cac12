/*
 * Hands the same `time` to the draw block, the timer row and the cook's double earnings, so the
 * three run side by side; a missing manager skips its own part.
 */
#include "game/monetization/coin_doubler_booster.h"

#include "engine/core/component_impl.h"
#include "game/items/main_player.h"
#include "game/monetization/booster_manager.h"
#include "game/monetization/rv_ui_manager.h"

namespace bistro {

void CoinDoublerBooster::GiveBooster() {
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->ReportUse(time, boosterName);
  if (RVUIManager* offer = RVUIManager::Instance.Get()) offer->ReportTimer(time, boosterCNName);
  if (MainPlayer* cook = MainPlayer::Instance.Get()) cook->EnableDoubleEarnings(time);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CoinDoublerBooster)
