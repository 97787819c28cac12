#include "game/services/setup.h"

#include "engine/core/component_impl.h"
#include "engine/store/prefs.h"
#include "game/presentation/haptic_manager.h"
#include "platform/publisher_sdk.h"

namespace bistro {

void Setup::Start() {
  targetFrameRate = kTargetFrameRate;
  PublisherSdk& sdk = Publisher::Current();
  if (Prefs::GetInt(kBoughtNoAdsKey, 0) == 1 && !sdk.IsPremium()) sdk.EnablePremium();
  sdk.ShowBanner();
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
