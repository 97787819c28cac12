/*
 * Runs the belt frame by frame: Update moves what rides on it, cooks raw items that pass the
 * cooker, hands dishes past the end to the output pile, then starts the next raw item if the
 * output will have room. These steps share movingItems. Start must run first, because it sets
 * ready_, the save prefix, the capacities and the speed that Update relies on.
 */
#include "game/kitchen/cooker.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/countdown.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/items/food_linker.h"
#include "game/kitchen/station_save.h"
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/new_boosters_ab_manager.h"

namespace bistro {

void Cooker::Start() {
  ready_ = true;
  // The belt texture, wheels and sign are not in this list because each use of them checks for
  // null.
  for (auto [missing, field] : {std::pair{!rawStack.Get(), "rawStack"},
                                {!cookedStack.Get(), "cookedStack"},
                                {!rawItemPrefab.Get(), "rawItemPrefab"},
                                {!cookedItemPrefab.Get(), "cookedItemPrefab"},
                                {!startPos.Get(), "startPos"}}) {
    if (!missing) continue;
    Log::Error("Cooker on " + gameObject().Path() + ": field " + field + " is not set; the cooker stays idle");
    ready_ = false;
  }
  savePrefix = StationSavePrefix(*this);
  // Capacities first: restoring into the template's grid would destroy what does not fit.
  SetStackSizes();
  if (ready_ && StationIsCurrentUpgrade(*this)) Load();
  ApplySpeed();
  if (GameObject* dish = cookedItemPrefab.Get())
    if (auto* item = dish->GetComponent<StackItem>()) {
      if (ui::Image* icon = iconeRenderer.Get()) icon->sprite = item->icone;
      if (Stack* pile = cookedStack.Get()) pile->itemHeight = item->height;
    }
}

void Cooker::ApplySpeed() {
  speed = GetSpeed();
  timeBetweenItems = GetTimeBetweenItems();
  SetScrollTexSpeed();
}

void Cooker::SetScrollTexSpeed() {
  if (ScrollTexture* tex = scrollTex.Get()) tex->speed = speed * -3.1f;
}

// A level outside a table leaves that pile's capacity as it was, so a short or empty table does no
// harm here.
void Cooker::SetStackSizes() {
  const auto index = static_cast<size_t>(level);
  if (Stack* raw = rawStack.Get(); raw && level >= 0 && index < rawStackLevelMax.size())
    raw->maxNumItems = rawStackLevelMax[index];
  if (Stack* cooked = cookedStack.Get(); cooked && level >= 0 && index < cookedStackLevelMax.size())
    cooked->maxNumItems = cookedStackLevelMax[index];
  if (ABTestManager::TestingNewBoosters && NewBoostersABManager::Enabled())
    NewBoostersABManager::Instance->ReportUpgrade(*this);
}

void Cooker::Load() {
  savePrefix = StationSavePrefix(*this);
  const int raw = Prefs::GetInt(savePrefix + "raw", 0);
  const int cooked = Prefs::GetInt(savePrefix + "cooked", 0);
  RestorePile(*cookedStack, *cookedItemPrefab, cooked, cookedStack->transform().position() + Vector3{0, 1, 0});
  RestorePile(*rawStack, *rawItemPrefab, raw, rawStack->transform().position() + Vector3{0, 1, 0});
  // What the store says; the per-frame check writes the true counts if fewer fit.
  lastRawCount = raw;
  lastCookedCount = cooked;
}

void Cooker::Update() {
  const float dt = Time::deltaTime;
  // The belt and its rollers run while something rides on it and stand still when the cooker is idle.
  const bool running = !movingItems.empty();
  if (ScrollTexture* tex = scrollTex.Get()) tex->running = running;
  // Speed is in units per 1/60 s, and dt * 60 keeps the motion independent of the frame rate: at
  // level 0 the wheels turn 0.015 * -120 = -1.8 degrees in such a step, and items ride 0.9 units a
  // second.
  const float turn = running ? speed * -120.0f * dt * 60.0f : 0.0f;
  for (const Ref<Transform>& r : treadWheels)
    if (Transform* wheel = r.Get()) wheel->SetLocalRotation(wheel->localRotation() * math::Euler(turn, 0, 0));
  if (!ready_) return;

  const Vector3 forward = transform().forward();
  const Vector3 origin = transform().position();
  // A copy, since CookItem and StackCookedItem add to and erase from movingItems; a dish made in
  // this pass first moves in the next frame.
  const std::vector<Ref<StackItem>> pass = movingItems;
  for (const Ref<StackItem>& r : pass) {
    StackItem* item = r.Get();
    if (!item) continue;
    Transform& t = item->transform();
    t.SetPosition(t.position() - speed * forward * dt * 60.0f);
    const float d = math::Dot(t.position() - origin, forward);
    // The distance falls as the item rides against forward: a raw item at -0.01 is cooked, and its
    // dish rides on until it is below -3. The dish must not be typed Raw itself, or it would be
    // cooked again every frame.
    if (d < kCookDistance && item->itemType == ItemType::Raw)
      CookItem(item);
    else if (d < kEndDistance)
      StackCookedItem(item);
  }
  std::erase_if(movingItems, [](const Ref<StackItem>& r) { return !r.Get(); });

  Stack& raw = *rawStack;
  Stack& cooked = *cookedStack;
  if (raw.Count() > 0 && countdown::Over(timer)) {
    // Items on the belt already claim output slots: with capacity 5, 3 on the pile and 2 riding,
    // nothing starts. The timer restarts either way, so the next try waits an interval.
    if (static_cast<int>(movingItems.size()) + cooked.Count() < cooked.maxNumItems) StartMovingRawItem();
    timer = countdown::Next(timer, timeBetweenItems);
  }
  timer = countdown::Tick(timer, dt);
  SaveCounts();
}

void Cooker::SaveCounts() {
  // Carriers take from both piles without telling the cooker: compare every frame.
  SaveCountIfChanged(savePrefix + "raw", rawStack->Count(), lastRawCount);
  SaveCountIfChanged(savePrefix + "cooked", cookedStack->Count(), lastCookedCount);
}

void Cooker::StartMovingRawItem() {
  StackItem* item = rawStack->RemoveItemOfType(ItemType::Raw);
  if (!item) return;
  // A move into its slot on the pile may still be running and would pull the item off the belt.
  item->layoutTween.Kill();
  item->transform().SetPosition(startPos->position());
  movingItems.emplace_back(item);
}

void Cooker::CookItem(StackItem* item) {
  Transform& from = item->transform();
  GameObject* dish = world().Instantiate(*cookedItemPrefab, from.position(),
                                         from.rotation() * math::Euler(0, 180, 0), from.parent());
  if (auto* cookedItem = dish->GetComponent<StackItem>()) {
    movingItems.emplace_back(cookedItem);
  } else {
    Log::Error("Cooker on " + gameObject().Path() + ": cookedItemPrefab " + cookedItemPrefab->name +
               " has no StackItem");
    world().Destroy(dish);
  }
  std::erase_if(movingItems, [item](const Ref<StackItem>& r) { return r.Get() == item; });
  world().Destroy(&item->gameObject());
}

void Cooker::StackCookedItem(StackItem* item) {
  std::erase_if(movingItems, [item](const Ref<StackItem>& r) { return r.Get() == item; });
  // The pile can have filled up since the item started, for instance through a lowered capacity; a
  // dish with no place is destroyed.
  if (cookedStack->IsFull() || !cookedStack->AddItem(item)) world().Destroy(&item->gameObject());
  SaveCountIfChanged(savePrefix + "cooked", cookedStack->Count(), lastCookedCount);
}

void Cooker::Clear() {
  // Rebuilt here so that Clear does not depend on Start having run.
  savePrefix = StationSavePrefix(*this);
  Prefs::DeleteKey(savePrefix + "raw");
  Prefs::DeleteKey(savePrefix + "cooked");
  for (Stack* pile : {cookedStack.Get(), rawStack.Get()}) {
    if (!pile) continue;
    while (StackItem* item = pile->RemoveTopItem()) world().Destroy(&item->gameObject());
  }
  // Matching the emptied piles keeps the next frame's check from writing the deleted keys again.
  lastRawCount = 0;
  lastCookedCount = 0;
}

// From level 0 to 1 the speed goes from 0.015 to 0.0225 and the interval from 2.667 to 1.778 s.
// Capacities are set by SetStackSizes, not here.
void Cooker::Upgrade() {
  ++level;
  ApplySpeed();
}

int Cooker::GetReadyItemsCount() const {
  const Stack* cooked = cookedStack.Get();
  return cooked ? cooked->Count() : 0;
}

Food* Cooker::GetFood() const {
  if (GameObject* dish = cookedItemPrefab.Get())
    if (auto* linker = dish->GetComponent<FoodLinker>()) return linker->food.Get();
  return nullptr;
}

bool Cooker::IsActive() const { return gameObject().activeInHierarchy(); }

int Cooker::GetTotalItemsCount() const {
  const Stack* raw = rawStack.Get();
  int n = GetReadyItemsCount() + (raw ? raw->Count() : 0);
  // Refs to destroyed items can stay in movingItems until Update sweeps them, so only live ones
  // count.
  for (const Ref<StackItem>& r : movingItems)
    if (r.Get()) ++n;
  return n;
}

Vector3 Cooker::GetWaiterTarget() const {
  if (Transform* target = transform().Find("WaiterTarget")) return target->position();
  return transform().position();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Cooker)
