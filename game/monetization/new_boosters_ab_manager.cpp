/*
 * Lifts stack limits for a while and puts them back. EnableInfiniteStack collects the cookers and
 * works out the end time, the InfiniteStack coroutine saves and raises the maxima, waits and calls
 * Restore, while Update holds the cook's stack at kUnlimited. Saved pairs in cookersOriginalMax
 * belong to cookers by index, so both lists must keep the same order during a run.
 */
#include "game/monetization/new_boosters_ab_manager.h"

#include "engine/core/component_impl.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

#include <algorithm>
#include "game/levels/level.h"

namespace bistro {

void NewBoostersABManager::Awake() { Instance = this; }

void NewBoostersABManager::Start() {
  // A trial switch: an unlimited stack from the start (it finds the level's cookers itself).
  if (Testing) EnableInfiniteStack(kTestingTime);
}

void NewBoostersABManager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void NewBoostersABManager::Update() {
  if (!infiniteStackEnabled) return;
  if (Stack* s = playerStack.Get(); s && s->maxNumItems < kUnlimited) s->maxNumItems = kUnlimited;
}

void NewBoostersABManager::EnableInfiniteStack(float time) {
  cookers.clear();
  if (Level* level = Level::CurrentLevel.Get())
    for (const Ref<ICooker>& r : level->GetCookers())
      if (auto* cooker = dynamic_cast<Cooker*>(r.Get())) cookers.push_back(cooker);
  // A second run while one is under way keeps the maxima from before the first.
  if (Stack* s = playerStack.Get(); s && !infiniteStackEnabled) normalStack = s->maxNumItems;
  // Runs that overlap make one run that ends when the last of them would.
  endTime_ = std::max(endTime_, Time::time + static_cast<double>(time));
  // The earlier coroutine must go first, or it would call Restore at its own end. Example: 300 s
  // asked at time 100 ends at 400; 60 s more asked at 200 would end at 260, so 400 stands and the
  // new wait is 200.
  StopCoroutine("InfiniteStack");
  StartCoroutine("InfiniteStack", InfiniteStack(static_cast<float>(endTime_ - Time::time)));
}

Routine NewBoostersABManager::InfiniteStack(float time) {
  const bool alreadyRunning = infiniteStackEnabled;
  infiniteStackEnabled = true;
  // On an extended run the maxima already read 1000; saving them again would make that the value
  // to restore.
  if (!alreadyRunning) {
    cookersOriginalMax.clear();
    for (const Ref<Cooker>& r : cookers) {
      Cooker* cooker = r.Get();
      Stack* raw = cooker ? cooker->rawStack.Get() : nullptr;
      Stack* cooked = cooker ? cooker->cookedStack.Get() : nullptr;
      cookersOriginalMax.emplace_back(raw ? raw->maxNumItems : 0, cooked ? cooked->maxNumItems : 0);
    }
  }
  for (const Ref<Cooker>& r : cookers)
    if (Cooker* cooker = r.Get()) {
      if (Stack* raw = cooker->rawStack.Get()) raw->maxNumItems = kUnlimited;
      if (Stack* cooked = cooker->cookedStack.Get()) cooked->maxNumItems = kUnlimited;
    }
  if (Stack* s = playerStack.Get()) s->maxNumItems = kUnlimited;
  co_await WaitForSeconds(time);
  Restore();
}

void NewBoostersABManager::Restore() {
  if (Stack* s = playerStack.Get()) s->maxNumItems = normalStack;
  infiniteStackEnabled = false;
  for (size_t i = 0; i < cookers.size() && i < cookersOriginalMax.size(); ++i)
    if (Cooker* cooker = cookers[i].Get()) {
      if (Stack* raw = cooker->rawStack.Get()) raw->maxNumItems = cookersOriginalMax[i].first;
      if (Stack* cooked = cooker->cookedStack.Get()) cooked->maxNumItems = cookersOriginalMax[i].second;
    }
}

// Finds the size behind the raised one: a cooker's raw pile saved at 4 gives 4 while its
// maxNumItems reads 1000. A pile not tracked here gives its present maximum.
int NewBoostersABManager::NormalMax(const Stack& pile) const {
  if (!infiniteStackEnabled) return pile.maxNumItems;
  if (&pile == playerStack.Get()) return normalStack;
  for (size_t i = 0; i < cookers.size() && i < cookersOriginalMax.size(); ++i)
    if (const Cooker* cooker = cookers[i].Get()) {
      if (&pile == cooker->rawStack.Get()) return cookersOriginalMax[i].first;
      if (&pile == cooker->cookedStack.Get()) return cookersOriginalMax[i].second;
    }
  return pile.maxNumItems;
}

// The cooker must have set its new maxima before calling: a raw pile just upgraded to 6 is saved
// as 6 and then lifted to 1000 again.
void NewBoostersABManager::ReportUpgrade(Cooker& cooker) {
  for (size_t i = 0; i < cookers.size(); ++i) {
    if (cookers[i].Get() != &cooker) continue;
    Stack* raw = cooker.rawStack.Get();
    Stack* cooked = cooker.cookedStack.Get();
    if (i < cookersOriginalMax.size())
      cookersOriginalMax[i] = {raw ? raw->maxNumItems : 0, cooked ? cooked->maxNumItems : 0};
    if (raw) raw->maxNumItems = kUnlimited;
    if (cooked) cooked->maxNumItems = kUnlimited;
  }
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::NewBoostersABManager)
