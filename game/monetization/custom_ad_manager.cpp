/*
 * Holds back interstitials until enough play time has passed once, then hands requests to
 * ZendleHelper. Start loads the saved flag, Update counts while it is unset, and MarkFirstAdShown
 * sets the field and the saved key together.
 */
#include "game/monetization/custom_ad_manager.h"

#include <sstream>
#include <string>

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/monetization/zendle_helper.h"

namespace bistro {

void CustomAdManager::Awake() {
  Instance = this;
  world().DontDestroyOnLoad(&gameObject());
}

void CustomAdManager::Start() { hasShownFirstAd = Prefs::GetInt(kHasShownFirstAdKey, 0) == 1; }

void CustomAdManager::Update() {
  if (!hasShownFirstAd) firstAdTimer += Time::unscaledDeltaTime;
}

void CustomAdManager::ShowInterstitial(std::function<void()> onComplete) {
  // The bound itself passes: with 120 s, 119.9 is refused and 120 goes through.
  if (!hasShownFirstAd && firstAdTimer < timeBeforeFirstAd) {
    std::ostringstream line;
    line << "not enough time for first ad ever: " << firstAdTimer << "/" << timeBeforeFirstAd;
    Log::Info(line.str());
    return;
  }
  if (!hasShownFirstAd) MarkFirstAdShown();
  ZendleHelper::ShowUnPausedInterstitial(std::move(onComplete), false, kInterstitialType);
}

// Ends the wait for good by saving the flag without showing an ad.
void CustomAdManager::DisableCustomFirstAdTimer() {
  if (hasShownFirstAd) return;
  MarkFirstAdShown();
  timeBeforeFirstAd = 0;
}

void CustomAdManager::MarkFirstAdShown() {
  hasShownFirstAd = true;
  Prefs::SetInt(kHasShownFirstAdKey, 1);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CustomAdManager)
