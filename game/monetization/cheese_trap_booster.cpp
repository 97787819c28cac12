/*
 * Enters the booster in the manager's cheese list in Start and, when granted, starts the trap, has
 * the manager clear that list and shows the timer row, skipping whichever manager is absent.
 */
#include "game/monetization/cheese_trap_booster.h"

#include "engine/core/component_impl.h"
#include "game/monetization/booster_manager.h"
#include "game/monetization/cheese_trap_link.h"
#include "game/monetization/rv_ui_manager.h"

namespace bistro {

void CheeseTrapBooster::Start() {
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->RegisterCheeseBooster(*this);
}

void CheeseTrapBooster::OnDestroy() {
  // Edits the list directly, as UnRegisterCheeseBooster would also call Destroy on an object
  // already going.
  if (BoosterManager* manager = BoosterManager::Instance.Get())
    std::erase_if(manager->listCheeseBooster, [this](const Ref<Booster>& r) { return r.Get() == this; });
}

void CheeseTrapBooster::GiveBooster() {
  if (ICheeseTrapManager* traps = ICheeseTrapManager::Instance.Get()) traps->StartCheeseTrap(timer);
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->SetCheeseBoosterDeactive(timer);
  if (RVUIManager* offer = RVUIManager::Instance.Get()) offer->ReportTimer(timer, kTimerTitle);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CheeseTrapBooster)
