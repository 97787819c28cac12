#include "game/monetization/ab_test_manager.h"
#include "game/monetization/custom_ad_manager.h"
#include "game/monetization/no_ads_manager.h"
#include "game/monetization/no_ads_side_button.h"
#include "game/monetization/remote_configs_loader.h"
#include "game/monetization/remove_ads_disabler.h"
#include "game/monetization/rv_coins_ui_manager.h"
#include "game/monetization/rv_loading_sprite.h"
#include "game/monetization/rv_offline_coins_canvas.h"
#include "game/monetization/tutorial_ab_test_enabler.h"
#include "game/monetization/video_upgrade_manager.h"
#include "game/register.h"

namespace bistro {

void RegisterMonetizationComponents(ComponentRegistry& r) {
  r.Add<ABTestManager>();
  r.Add<RemoteConfigsLoader>();
  r.Add<TutorialABTestEnabler>();
  r.Add<CustomAdManager>();
  r.Add<NoAdsManager>();
  r.Add<NoAdsSideButton>();
  r.Add<RemoveAdsDisabler>();
  r.Add<VideoUpgradeManager>();
  r.Add<RVCoinsUIManager>();
  r.Add<RVOfflineCoinsCanvas>();
  r.Add<RVLoadingSprite>();
}

}  // namespace bistro
