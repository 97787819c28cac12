/*
 * Runs the truck as a small state machine over two stacks. Start checks the references, fills the
 * load and restores the bay pile; Update then drives, hands over items and compares the bay count
 * with the saved one each frame. Phase changes after Start go through BackUp, Unload and
 * PullForward, which pair the new state with its side effect: refilling the load, opening the
 * doors and arming the timer, or closing the doors. A truck that failed its checks keeps ready_
 * false, so HasPiles stops Update before it moves or saves anything.
 */
#include "game/kitchen/truck.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/countdown.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "engine/tween/tween.h"
#include "game/items/stack_item.h"
#include "game/kitchen/station_save.h"

namespace bistro {

void Truck::Start() {
  ready_ = true;
  // The loop goes on after a missing reference, so one run of the level logs all of them.
  for (auto [missing, field] : {std::pair{!rawStack.Get(), "rawStack"},
                                {!unloadedRawStack.Get(), "unloadedRawStack"},
                                {!rawItemPrefab.Get(), "rawItemPrefab"}}) {
    if (!missing) continue;
    Log::Error("Truck on " + gameObject().Path() + ": field " + field + " is not set; the truck stays idle");
    ready_ = false;
  }
  if (GameObject* prefab = rawItemPrefab.Get()) {
    auto* item = prefab->GetComponent<StackItem>();
    if (!item || item->itemType != ItemType::Raw) {
      Log::Error("Truck on " + gameObject().Path() + ": field rawItemPrefab: " + prefab->name +
                 " is not a raw item (no StackItem of type Raw); the truck stays idle");
      ready_ = false;
    }
  }
  for (auto [missing, field] : {std::pair{!leftDoor.Get(), "leftDoor"},
                                {!rightDoor.Get(), "rightDoor"},
                                {!truckBody.Get(), "truckBody"},
                                {!unloaderTarget.Get(), "unloaderTarget"}})
    if (missing) Log::Warn("Truck on " + gameObject().Path() + ": field " + field + " is not set");
  savePrefix = LevelSavePrefix(gameObject());
  ApplyLevel();
  if (!ready_) return;

  // ApplyLevel may replace capacity, so the stack's limit is copied after it and before
  // AddRawItems first fills the load.
  rawStack->maxNumItems = capacity;
  state = State::BackingUp;
  AddRawItems();
  Load();
}

void Truck::ApplyLevel() {
  // With capacityByLevel {4, 6, 8}, level 5 gives min(5, 2) = 2 and so 8, and level -1 gives index
  // 0 and so 4. The negative case must be caught before the cast, which would turn it into a huge
  // index. Each list is clamped by its own size, so their lengths may differ.
  const auto index = static_cast<size_t>(std::max(level, 0));
  if (!capacityByLevel.empty()) capacity = capacityByLevel[std::min(index, capacityByLevel.size() - 1)];
  if (!unloadDelayByLevel.empty()) unloadDelay = unloadDelayByLevel[std::min(index, unloadDelayByLevel.size() - 1)];
}

void Truck::Load() {
  savePrefix = LevelSavePrefix(gameObject());
  if (!HasPiles() || !rawItemPrefab) return;
  const int saved = Prefs::GetInt(savePrefix + kUnloadedSuffix, 0);
  RestorePile(*unloadedRawStack, *rawItemPrefab, saved,
              unloadedRawStack->transform().position() + Vector3{0, kSpawnHeight, 0});
  // What the store says; the per-frame check writes the true count if fewer fit.
  lastUnloaded_ = saved;
}

void Truck::AddRawItems() {
  if (!HasPiles() || !rawItemPrefab) return;
  Stack& load = *rawStack;
  // Items left from a visit cut short by a full bay stay in the load: with capacity 6 and 2 left
  // over, four are added before IsFull ends the loop. The capacity bound also ends it when items
  // keep being refused.
  for (int i = 0; i < capacity && !load.IsFull(); ++i) {
    GameObject* g = world().Instantiate(*rawItemPrefab, transform().position() + Vector3{0, kSpawnHeight, 0},
                                        math::Euler(0, 0, 0));
    if (!g) return;
    auto* item = g->GetComponent<StackItem>();
    // An item that did not join the pile would be left loose in the world, so it is destroyed.
    if (!item || !load.AddItem(item)) world().Destroy(g);
  }
}

bool Truck::HasPiles() const { return ready_ && rawStack && unloadedRawStack; }

void Truck::Update() {
  if (!HasPiles()) return;
  const float dt = Time::deltaTime;
  switch (state) {
    case State::BackingUp:
      // moveSpeed counts per 1/60 s, hence the factor 60: a speed of 0.1 at dt = 1/30 moves the
      // truck 0.2.
      transform().Translate(-transform().forward() * moveSpeed * dt * 60.0f);
      if (transform().localPosition().z < kBayZ) {
        Unload();
        // The doors open in this frame, which counts towards the first second as
        // the frame of every later item counts towards the next delay.
        unloadTimer = countdown::Tick(unloadTimer, dt);
      }
      Shake(1);
      break;
    case State::PullingForward:
      transform().Translate(transform().forward() * moveSpeed * dt * 60.0f);
      if (transform().localPosition().z > kTurnZ) BackUp();
      Shake(1);
      break;
    case State::Unloading:
      // The timer is tested before this frame's time comes off it, and at most one item moves per
      // frame however long the frame was. If the truck is sent away here, the leftover timer value
      // does not matter, because Unload sets it again on the next arrival.
      if (countdown::Over(unloadTimer)) {
        UnloadRawItem();
        unloadTimer = countdown::Next(unloadTimer, unloadDelay);
      }
      unloadTimer = countdown::Tick(unloadTimer, dt);
      Shake(0.5f);
      break;
  }
  SaveUnloaded();
}

void Truck::UnloadRawItem() {
  if (!HasPiles()) return;
  Stack& bay = *unloadedRawStack;
  // Room is checked before an item leaves the load, so a full bay keeps the remaining items on the
  // truck.
  if (bay.IsFull()) {
    PullForward();
    return;
  }
  if (StackItem* item = rawStack->RemoveItemOfType(ItemType::Raw))
    if (!bay.AddItem(item)) world().Destroy(&item->gameObject());
  // The truck leaves in the same call that moved its last item, without waiting out another delay.
  if (rawStack->Count() == 0) PullForward();
  SaveUnloaded();
}

void Truck::SaveUnloaded() {
  // Carriers take from the bay pile without telling the truck: the count is compared every frame.
  SaveCountIfChanged(savePrefix + kUnloadedSuffix, unloadedRawStack->Count(), lastUnloaded_);
}

void Truck::TurnDoor(Transform* door, float angle, bool bounce) {
  if (!door) return;
  // A turn still running is ended first, so that opening and closing do not both drive the door.
  tween::Kill(*door);
  tween::Tween turn = tween::LocalRotate(*door, {0, angle, 0}, kDoorTime);
  if (bounce) turn.SetEase(Ease::OutBounce);
}

void Truck::OpenDoors() {
  TurnDoor(leftDoor.Get(), kDoorAngle, true);
  TurnDoor(rightDoor.Get(), -kDoorAngle, true);
}

void Truck::CloseDoors() {
  TurnDoor(leftDoor.Get(), 0, false);
  TurnDoor(rightDoor.Get(), 0, false);
}

void Truck::Shake(float shakeScale) {
  Transform* body = truckBody.Get();
  if (!body) return;
  // The offset is set, not added, so it cannot drift: with shakeAmount 0.02 and shakeScale 0.5 the
  // body stays within 0.01 of its local origin. Any other local position given to the body is
  // overwritten.
  body->SetLocalPosition(transform().up() * shakeScale * shakeAmount * std::cos(kShakeFrequency * Time::time));
}

void Truck::BackUp() {
  state = State::BackingUp;
  AddRawItems();
}

void Truck::PullForward() {
  state = State::PullingForward;
  CloseDoors();
}

void Truck::Unload() {
  state = State::Unloading;
  unloadTimer = kFirstUnloadDelay;
  OpenDoors();
}

Vector3 Truck::GetUnloaderTarget() const {
  if (Transform* target = unloaderTarget.Get()) return target->position();
  if (Stack* bay = unloadedRawStack.Get()) return bay->transform().position();
  // With neither reference left, callers still get a point, but one that moves with the truck.
  return transform().position();
}

int Truck::UnloadedCount() const {
  const Stack* bay = unloadedRawStack.Get();
  // Unloader::GoToTruck looks for a count above 0, so a truck without a bay pile can be picked
  // there only as its default, the first in the list.
  return bay ? bay->Count() : 0;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Truck)
