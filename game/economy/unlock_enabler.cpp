/*
 * Turns its own activation into a SetCanUnlock(true) call; without a pad nothing happens.
 */
#include "game/economy/unlock_enabler.h"

#include "engine/core/component_impl.h"
#include "game/economy/unlock_area.h"

namespace bistro {

void UnlockEnabler::OnEnable() {
  if (UnlockArea* pad = unlockArea.Get()) pad->SetCanUnlock(true);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::UnlockEnabler)
