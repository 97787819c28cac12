/*
 * Fills one pile on a timer. Start checks the references, sets the capacity, restores the saved
 * cups and arms the timer; Update then saves changes made by others, holds the timer while the
 * pile is full and otherwise adds a cup when it runs out. FillAndStackCup serves both the restore
 * and the timer, and lastFilledCount is what SaveCount compares the pile with.
 */
#include "game/kitchen/drink_machine.h"

#include "engine/core/component_impl.h"
#include "engine/core/countdown.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/items/food_linker.h"
#include "game/items/stack_item.h"
#include "game/kitchen/station_save.h"

namespace bistro {

void DrinkMachine::Start() {
  ready_ = true;
  for (auto [missing, field] : {std::pair{!filledStack.Get(), "filledStack"},
                                {!filledItemPrefab.Get(), "filledItemPrefab"}}) {
    if (!missing) continue;
    Log::Error("DrinkMachine on " + gameObject().Path() + ": field " + field + " is not set; the machine stays idle");
    ready_ = false;
  }
  // The height and icon are read from this component further down without a null check.
  if (ready_ && !filledItemPrefab->GetComponent<StackItem>()) {
    Log::Error("DrinkMachine on " + gameObject().Path() + ": filledItemPrefab " + filledItemPrefab->name +
               " has no StackItem; the machine stays idle");
    ready_ = false;
  }
  savePrefix = StationSavePrefix(*this);
  // Capacities first, so that a restore fills the level's pile, never the template's.
  SetStackSizes();
  if (ready_ && StationIsCurrentUpgrade(*this)) Load();
  if (ready_) {
    const StackItem* drink = filledItemPrefab->GetComponent<StackItem>();
    filledStack->itemHeight = drink->height;
    if (ui::Image* icon = iconeRenderer.Get()) icon->sprite = drink->icone;
  }
  // The first new cup comes a full interval after start; restored cups do not use the timer.
  timer = timeBetweenItems;
}

void DrinkMachine::SetStackSizes() {
  Stack* pile = filledStack.Get();
  if (pile && level >= 0 && static_cast<size_t>(level) < filledStackLevelMax.size())
    pile->maxNumItems = filledStackLevelMax[static_cast<size_t>(level)];
}

void DrinkMachine::Load() {
  savePrefix = StationSavePrefix(*this);
  // Read before the loop, because each FillAndStackCup writes over the key. With 7 saved and room
  // for 5, five cups are made and the key ends at 5.
  const int saved = Prefs::GetInt(savePrefix + "filled", 0);
  for (int i = 0; i < saved && !filledStack->IsFull(); ++i) FillAndStackCup();
  lastFilledCount = filledStack->Count();
  // A number the pile cannot hold (or a negative one) is corrected to what is there.
  if (lastFilledCount != saved) Prefs::SetInt(savePrefix + "filled", lastFilledCount);
}

void DrinkMachine::FillAndStackCup() {
  if (!ready_) return;
  const Vector3 at = startPos.Get() ? startPos->position() : transform().position();
  GameObject* cup = world().Instantiate(*filledItemPrefab, at, math::Euler(0, 0, 0));
  if (!filledStack->AddItem(cup->GetComponent<StackItem>())) world().Destroy(cup);
  lastFilledCount = filledStack->Count();
  Prefs::SetInt(savePrefix + "filled", lastFilledCount);
}

void DrinkMachine::SaveCount() {
  if (filledStack->Count() == lastFilledCount) return;
  lastFilledCount = filledStack->Count();
  Prefs::SetInt(savePrefix + "filled", lastFilledCount);
}

void DrinkMachine::Update() {
  if (!ready_) return;
  SaveCount();  // carriers take cups without telling the machine
  // A full pile keeps the timer at its start value, so a cup taken from it is replaced after a
  // whole interval, not at once.
  if (filledStack->IsFull()) {
    timer = timeBetweenItems;
    return;
  }
  if (countdown::Over(timer)) {
    FillAndStackCup();
    // The old timer goes in so that the time a frame ran past the end counts toward the next cup.
    timer = countdown::Next(timer, timeBetweenItems);
  }
  timer = countdown::Tick(timer, Time::deltaTime);
}

int DrinkMachine::GetReadyItemsCount() const {
  const Stack* pile = filledStack.Get();
  return pile ? pile->Count() : 0;
}

Food* DrinkMachine::GetFood() const {
  // Read from the template, so the answer is there before the first cup is filled.
  if (GameObject* cup = filledItemPrefab.Get())
    if (auto* linker = cup->GetComponent<FoodLinker>()) return linker->food.Get();
  return nullptr;
}

bool DrinkMachine::IsActive() const { return gameObject().activeInHierarchy(); }

Vector3 DrinkMachine::GetWaiterTarget() const {
  if (Transform* target = transform().Find("WaiterTarget")) return target->position();
  return transform().position();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::DrinkMachine)
