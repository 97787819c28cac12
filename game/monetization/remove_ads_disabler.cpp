/*
 * Checks the purchase once, in Start(), so this component does not react to a purchase made later.
 */
#include "game/monetization/remove_ads_disabler.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "game/monetization/no_ads_manager.h"

namespace bistro {

void RemoveAdsDisabler::Start() {
  if (NoAdsManager::HasBoughtNoAds()) gameObject().SetActive(false);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::RemoveAdsDisabler)
