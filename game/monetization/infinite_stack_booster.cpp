/*
 * Grants the unlimited stack on two paths that differ in what they tell the booster manager.
 */
#include "game/monetization/infinite_stack_booster.h"

#include "engine/core/component_impl.h"
#include "game/monetization/booster_manager.h"
#include "game/monetization/new_boosters_ab_manager.h"
#include "game/monetization/rv_ui_manager.h"

namespace bistro {

void InfiniteStackBooster::GiveBooster() {
  if (NewBoostersABManager* stacks = NewBoostersABManager::Instance.Get()) stacks->EnableInfiniteStack(timer);
  // Brings this object back after `timer` seconds; no name goes into usedBoosters.
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->ReportBooster(*this, timer);
  if (RVUIManager* offer = RVUIManager::Instance.Get()) offer->ReportTimer(timer, kTimerTitle);
}

void InfiniteStackBooster::GiveBooster(float t) {
  if (NewBoostersABManager* stacks = NewBoostersABManager::Instance.Get()) stacks->EnableInfiniteStack(t);
  // Blocks the name for t seconds instead, and also drops currBooster and restarts the spawn
  // countdown.
  if (BoosterManager* manager = BoosterManager::Instance.Get()) manager->ReportUse(t, boosterName);
  if (RVUIManager* offer = RVUIManager::Instance.Get()) offer->ReportTimer(t, kTimerTitle);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::InfiniteStackBooster)
