/*
 * Keeps the purchase in one saved number; a missing key reads as 0, which means not bought.
 */
#include "game/monetization/no_ads_manager.h"

#include "engine/core/component_impl.h"
#include "engine/store/prefs.h"

namespace bistro {

bool NoAdsManager::HasBoughtNoAds() { return Prefs::GetInt(kBoughtNoAdsKey, 0) == 1; }

void NoAdsManager::RemoveAds() { Prefs::SetInt(kBoughtNoAdsKey, 1); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::NoAdsManager)
