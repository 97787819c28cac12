/*
 * Runs the hint as a small per-frame state machine. Start reads the saved flag once and leaves the
 * component enabled only if the hint is still needed; LateUpdate then re-checks the conditions and
 * re-aims the arrow while the marker is visible. Ownership of the arrow goes through
 * currActiveHelper, and ReportUnlock ends the cycle.
 */
#include "game/staff/waiter_helper.h"

#include "engine/core/component_impl.h"
#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "game/economy/coin_count.h"
#include "game/levels/level.h"
#include "game/monetization/ab_test_manager.h"

namespace bistro {

void WaiterHelper::Awake() {
  Instance = this;
  IWaiterHelper::Instance = this;
}

void WaiterHelper::OnDestroy() {
  // Each slot is cleared only if it still points here, so a newer helper that registered itself in
  // Awake keeps its place.
  if (Instance.Get() == this) Instance = nullptr;
  if (IWaiterHelper::Instance.Get() == this) IWaiterHelper::Instance = nullptr;
}

void WaiterHelper::Start() {
  Setup();
  if (ABTestManager::TestingNewOnboarding) {
    playerPrefKey = kDefaultPrefKey;
    const bool unlockedBefore = Prefs::GetInt(playerPrefKey, 0) != 0;
    shouldHelp = !unlockedBefore;
    if (!unlockedBefore) {
      if (!indicator)
        Log::Warn("WaiterHelper on " + gameObject().Path() + ": field indicator is not set; the arrow is not steered");
      return;
    }
  }
  SetEnabled(false);
}

void WaiterHelper::LateUpdate() {
  if (shouldHelp) ConditionalShow();
  const GameObject* marker = visualRoot.Get();
  if (marker && marker->activeInHierarchy())
    if (const Transform* point = indicator.Get()) UpdateCamArrow(point->position());
}

void WaiterHelper::ReportUnlock() {
  SetArrowActive(false);
  SetMarkerActive(false);
  SetEnabled(false);
  shouldHelp = false;
  Prefs::SetInt(playerPrefKey, 1);
  if (OwnsArrow()) currActiveHelper = nullptr;
}

bool WaiterHelper::CheckShouldShow() const {
  const CoinCount* wallet = CoinCount::Instance.Get();
  const Level* level = Level::CurrentLevel.Get();
  return wallet && wallet->coinsCount >= unlockCost && shouldHelp && level && level->GetNumActiveTables() > 1;
}

void WaiterHelper::ConditionalShow() {
  // The arrow belongs to another hint, so only this marker is hidden.
  if (currActiveHelper && !OwnsArrow()) {
    SetMarkerActive(false);
    return;
  }
  if (CheckShouldShow()) {
    SetArrowActive(true);
    SetMarkerActive(true);
    currActiveHelper = &gameObject();
    return;
  }
  SetMarkerActive(false);
  // Say coins drop from 20 to 19: the owner gives up its claim and switches the arrow off.
  if (OwnsArrow()) {
    currActiveHelper = nullptr;
    SetArrowActive(false);
  }
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::WaiterHelper)
