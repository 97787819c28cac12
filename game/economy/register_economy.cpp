/*
 * Adds the economy's concrete component types to the registry the caller passes in. The base
 * classes Lockable and CarryPad have no entry of their own; the two pads built on CarryPad are
 * added as their final types. Every type added here has its header included above, so a new
 * component needs both an include and an Add line, besides the BISTRO_COMPONENT_IMPL in its own
 * source file.
 */
#include "game/economy/chain.h"
#include "game/economy/coin.h"
#include "game/economy/coin_count.h"
#include "game/economy/coin_group.h"
#include "game/economy/cost_canvas.h"
#include "game/economy/gem_count.h"
#include "game/economy/level_complete_unlock_area.h"
#include "game/economy/lock.h"
#include "game/economy/main_player_upgradable.h"
#include "game/economy/main_player_upgradable2.h"
#include "game/economy/pad_icon.h"
#include "game/economy/player_profile.h"
#include "game/economy/player_upgrade_booth.h"
#include "game/economy/star_count.h"
#include "game/economy/tips_upgradable.h"
#include "game/economy/unlock_area.h"
#include "game/economy/unlock_enabler.h"
#include "game/economy/upgradable.h"
#include "game/economy/upgrade_enabler.h"
#include "game/economy/upgrade_group.h"
#include "game/economy/upgrade_level.h"
#include "game/economy/upgrade_tips_canvas.h"
#include "game/register.h"

namespace bistro {

void RegisterEconomyComponents(ComponentRegistry& r) {
  r.Add<CoinCount>();
  r.Add<Coin>();
  r.Add<CoinGroup>();
  r.Add<PlayerProfile>();
  r.Add<GemCount>();
  r.Add<StarCount>();
  r.Add<UnlockArea>();
  r.Add<LevelCompleteUnlockArea>();
  r.Add<CostCanvas>();
  r.Add<PadIcon>();
  r.Add<UnlockEnabler>();
  r.Add<Lock>();
  r.Add<Chain>();
  r.Add<Upgradable>();
  r.Add<UpgradeLevel>();
  r.Add<UpgradeGroup>();
  r.Add<UpgradeEnabler>();
  r.Add<MainPlayerUpgradable>();
  r.Add<MainPlayerUpgradable2>();
  r.Add<TipsUpgradable>();
  r.Add<UpgradeTipsCanvas>();
  r.Add<PlayerUpgradeBooth>();
}

}  // namespace bistro
