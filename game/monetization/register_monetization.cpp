/*
 * Adds the component types of the monetization folder to a registry that the caller owns and
 * passes in. The function holds no state and creates no components; it names the types, one Add
 * per type, and the caller decides when that happens. The groups run from remote settings and
 * advert removal through the coin offers to the boosters and their interface.
 */
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/boost_button.h"
#include "game/monetization/booster_cam.h"
#include "game/monetization/booster_holder.h"
#include "game/monetization/booster_manager.h"
#include "game/monetization/booster_timer_ui.h"
#include "game/monetization/cheese_trap_booster.h"
#include "game/monetization/coin_doubler_booster.h"
#include "game/monetization/infinite_stack_booster.h"
#include "game/monetization/magnet_booster.h"
#include "game/monetization/money_bag_booster.h"
#include "game/monetization/new_boosters_ab_manager.h"
#include "game/monetization/roller_blade_booster.h"
#include "game/monetization/rv_ui_manager.h"
#include "game/monetization/upgrade_booster.h"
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

// A new component type for this folder needs its header included above and its own Add line here.
// The include gives the template the complete type, since a forward declaration would not show it
// the class's members.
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
  r.Add<MagnetBooster>();
  r.Add<RollerBladeBooster>();
  r.Add<CoinDoublerBooster>();
  r.Add<InfiniteStackBooster>();
  r.Add<CheeseTrapBooster>();
  r.Add<MoneyBagBooster>();
  r.Add<UpgradeBooster>();
  r.Add<BoosterManager>();
  r.Add<BoosterHolder>();
  r.Add<BoosterTimerUI>();
  r.Add<BoosterCam>();
  r.Add<BoostButton>();
  r.Add<NewBoostersABManager>();
  r.Add<RVUIManager>();
}

}  // namespace bistro
