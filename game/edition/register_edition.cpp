/*
 * Adds the edition's component types to the registry it is given, so that they can be created by
 * type. RewardTips is not among them; RegisterRewardTipsComponents adds it on its own.
 */
#include "game/edition/android_manager.h"
#include "game/edition/close_mini_video.h"
#include "game/edition/coin_inherit_canvas.h"
#include "game/edition/kivo_canvas.h"
#include "game/edition/popup_exit_game.h"
#include "game/edition/sdk_manager.h"
#include "game/edition/tips_item.h"
#include "game/edition/trigger_object.h"
#include "game/register.h"

namespace bistro {

void RegisterEditionComponents(ComponentRegistry& r) {
  r.Add<SDKManager>();
  r.Add<KivoCanvas>();
  r.Add<PopupExitGame>();
  r.Add<CloseMiniVideo>();
  r.Add<CoinInheritCanvas>();
  r.Add<Orvel::TipsItem>();
  r.Add<Orvel::AndroidManager>();
  r.Add<Orvel::TriggerObject>();
  r.Add<Orvel::CheckRewardButtonReady>();
}

}  // namespace bistro
