// Truck: a delivery truck that brings raw food to its bay, forever:
//   BackingUp      reverses (along -forward) with a full load until its local
//                  z is below kBayZ, then opens its rear doors;
//   Unloading      1 s after the doors open, and then every unloadDelay, moves
//                  one raw item from its load onto the bay pile; an empty load
//                  or a full pile sends it away;
//   PullingForward drives off (along +forward) until its local z is above
//                  kTurnZ, where it is topped up out of sight and backs in.
// The level lays the truck out with its forward axis along its parent's +z.
// The bay pile stays at the bay: it is not part of the truck, and carriers
// take from it through the raw source pool over it. Its count is saved under
// "LVL" + level + truck name + "unloaded" whenever it changes, and restored
// (never beyond the pile's room) when the truck starts.
//
// Each upgrade form of a bay sets its truck's `level` (the upgrade step, not the
// restaurant); on starting, the truck takes its capacity and unload delay from
// capacityByLevel and unloadDelayByLevel at that index (a level past a list
// takes its last value; an empty list keeps the field as it is).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/items/stack.h"
#include "game/kitchen/truck_link.h"

namespace bistro {

class Truck final : public Component, public ITruck {
  BISTRO_COMPONENT(Truck)
 public:
  enum class State : int32_t { BackingUp = 0, PullingForward = 1, Unloading = 2 };

  static constexpr float kBayZ = 3;       // local z below which the truck stands in its bay
  static constexpr float kTurnZ = 35;     // local z above which it turns back, out of sight
  static constexpr float kFirstUnloadDelay = 1;  // seconds from the doors opening to the first item
  static constexpr float kDoorTime = 0.8f;
  static constexpr float kDoorAngle = 145;  // degrees, about the local up axis
  static constexpr float kShakeFrequency = 70;
  static constexpr float kSpawnHeight = 2;   // new items drop into their pile from this high
  static constexpr const char* kUnloadedSuffix = "unloaded";

  Ref<Transform> leftDoor;
  Ref<Transform> rightDoor;
  Ref<Stack> rawStack;          // the load
  Ref<Stack> unloadedRawStack;  // the bay pile
  Ref<GameObject> rawItemPrefab;
  int capacity = 0;             // raw items per load
  float moveSpeed = 0;          // units per 1/60 s
  float unloadDelay = 0;        // seconds between two items
  float shakeAmount = 0;
  Ref<Transform> truckBody;
  Ref<Transform> unloaderTarget;
  int level = 0;
  std::vector<int> capacityByLevel;
  std::vector<float> unloadDelayByLevel;

  template <class V>
  void Fields(V& v) {
    v("leftDoor", leftDoor);
    v("rightDoor", rightDoor);
    v("rawStack", rawStack);
    v("unloadedRawStack", unloadedRawStack);
    v("rawItemPrefab", rawItemPrefab, kTemplate);
    v("capacity", capacity, kNonNegative);
    v("moveSpeed", moveSpeed, kNonNegative);
    v("unloadDelay", unloadDelay, kNonNegative);
    v("shakeAmount", shakeAmount);
    v("truckBody", truckBody);
    v("unloaderTarget", unloaderTarget);
    v("level", level);
    v("capacityByLevel", capacityByLevel);
    v("unloadDelayByLevel", unloadDelayByLevel);
  }

  // Run-time state.
  State state = State::BackingUp;
  double unloadTimer = 0;  // to the next item
  std::string savePrefix;

  void Start() override;
  void Update() override;

  void Load();
  void ApplyLevel();
  void AddRawItems();
  void UnloadRawItem();
  void OpenDoors();
  void CloseDoors();
  void Shake(float shakeScale);
  // Force a phase from outside (an animation event, a tool).
  void BackUp();
  void PullForward();
  void Unload();

  // Where an unloader stands to take from the bay pile: unloaderTarget, else the pile.
  Vector3 GetUnloaderTarget() const;
  int UnloadedCount() const;
  bool IsActive() const { return gameObject().activeInHierarchy(); }

 private:
  bool HasPiles() const;  // set up, and neither pile destroyed since
  void SaveUnloaded();
  void TurnDoor(Transform* door, float angle, bool bounce);
  bool ready_ = false;     // the piles and the item template it needs are set
  int lastUnloaded_ = 0;   // the "unloaded" count last written or read
};

}  // namespace bistro
