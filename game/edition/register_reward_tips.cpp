/*
 * Adds the RewardTips component to the registry it is given.
 */
#include "game/edition/reward_tips.h"
#include "game/register.h"

namespace bistro {

void RegisterRewardTipsComponents(ComponentRegistry& r) { r.Add<RewardTips>(); }

}  // namespace bistro
