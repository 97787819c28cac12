/*
 * Each time the object is enabled, the referenced pad may upgrade; an unset reference does
 * nothing.
 */
#include "game/economy/upgrade_enabler.h"

#include "engine/core/component_impl.h"

namespace bistro {

void UpgradeEnabler::OnEnable() {
  if (Upgradable* pad = upgradable.Get()) pad->SetCanUpgrade(true);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::UpgradeEnabler)
