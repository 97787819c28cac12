/*
 * Turns its own activation into SetCanUpgrade(true); an unset pad is skipped.
 */
#include "game/economy/upgrade_enabler.h"

namespace bistro {

void UpgradeEnabler::OnEnable() {
  if (Upgradable* pad = upgradable.Get()) pad->SetCanUpgrade(true);
}

}  // namespace bistro
