/*
 * Applies the start-up settings in one pass of Start, with the saved preferences deciding the
 * first-run part.
 */
#include "game/services/setup.h"

#include "engine/core/component_impl.h"
#include "engine/store/prefs.h"
#include "game/monetization/no_ads_manager.h"
#include "game/monetization/publisher_video_route.h"
#include "game/presentation/haptic_manager.h"
#include "platform/publisher_sdk.h"

namespace bistro {

void Setup::Start() {
  targetFrameRate = kTargetFrameRate;
  InstallPublisherVideoRoute();
  PublisherSdk& sdk = Publisher::Current();
  // Comes before ShowBanner, so the SDK knows of the purchase when the banner is requested.
  if (NoAdsManager::HasBoughtNoAds() && !sdk.IsPremium()) sdk.EnablePremium();
  sdk.ShowBanner();
  // Later runs skip this block and keep the player's own vibration setting.
  if (Prefs::GetInt(kHasPlayedKey, 0) == 0) {
    if (HapticManager* haptics = HapticManager::Instance())
      haptics->DisableHaptic();
    else
      Prefs::SetInt("haptic", 0);  // the switch's saved form, for the manager that comes later
    Prefs::SetInt(kHasPlayedKey, 1);
  }
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Setup)
