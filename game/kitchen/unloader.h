// Unloader: the worker who feeds the cookers. It walks on the navigation mesh
// between the fullest truck bay and the emptiest active cooker (the open
// cookers are looked at from a random one on, so chance settles a tie). Its
// carrier component (Player) does the taking and dropping while it stands in
// a pool's volume; it is switched off whenever the worker is not at its target
// (within kArrivalDistance), so nothing is exchanged on the way. Its walking
// speed and carrying capacity follow the upgrade pad among its ancestors
// (index 0 without one), within a frame of a change.
//
// Every frame, once within kArrivalDistance of its target (measured on the
// ground), the first that applies:
//   1. at a truck with a full pile: to a cooker;
//   2. at a cooker with an empty pile: to a truck (the frame ends there);
//   3. at a truck with an empty pile: choose a truck afresh;
//   4. at a cooker whose input pile is full or that is closed: choose afresh;
//   otherwise it stays and its carrier keeps exchanging.
// Standing at the end of its path for kReaimAfter seconds, it looks at its
// station's standing point again and walks anew when that point has moved or
// its walk ended off it (a station popping in moves both for a moment).
// With no active cooker it parks and polls every kWaitPoll seconds.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/economy/upgradable_link.h"
#include "game/items/player.h"
#include "game/kitchen/cooker.h"
#include "game/kitchen/truck.h"

namespace bistro {

class Unloader final : public Component {
  BISTRO_COMPONENT(Unloader)
 public:
  enum class TargetType : int32_t { Cooker = 0, Truck = 1 };

  static constexpr float kArrivalDistance = 0.25f;
  static constexpr float kStartDelay = 0.25f;  // seconds from enabling to the first walk
  static constexpr float kWaitPoll = 0.25f;
  static constexpr int kNoCookerCount = 100;  // a raw count above any cooker's pile
  static constexpr float kStill = 0.05f;       // metres of path left when standing
  static constexpr float kDrift = 0.1f;        // metres the standing point may move or the walk end off it
  static constexpr float kReaimAfter = 0.5f;   // seconds standing before the target is looked at again
  static constexpr const char* kUnloaderTargetName = "UnloaderTarget";  // the cooker's child
  static constexpr const char* kWaitRoutine = "WaitForActiveCooker";

  std::vector<int> stackUpgradeSizes;  // carrying capacity by upgrade index
  std::vector<float> upgradeSpeeds;    // walking speed by upgrade index

  template <class V>
  void Fields(V& v) {
    v("stackUpgradeSizes", stackUpgradeSizes, kNonNegative);
    v("upgradeSpeeds", upgradeSpeeds, kNonNegative);
  }

  // Run-time state, found or copied by Setup.
  Ref<NavMeshAgent> agent;
  Ref<Player> player;
  Ref<IUpgradable> upgradable;
  std::vector<Ref<Cooker>> cookers;
  std::vector<Ref<Truck>> trucks;
  Ref<Cooker> targetCooker;
  Vector3 target{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                 -std::numeric_limits<float>::infinity()};
  TargetType targetType = TargetType::Cooker;
  int lvlNum = 0;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void Setup();
  void UpdateLevelNum();
  void UpdateTarget(const Vector3& pos);
  void GoToTruck();
  void GoToCooker();
  Routine WaitForActiveCooker();

  // The pad's current index, 0 without a pad.
  int CurrentUpgradeIndex() const;
  // Where the worker stands to drop raw items at `cooker`: its child "UnloaderTarget".
  static Vector3 CookerTarget(const Cooker& cooker);

 private:
  // The carrier on at the target, off anywhere else.
  void ExchangeOnlyAtTarget();
  // After kReaimAfter seconds at the end of its path: sent again when its
  // station's standing point has moved or the walk ended off the target.
  void ReaimWhenStill();
  bool ready_ = false;    // it has an agent and a carrier with a pile
  bool waiting_ = false;  // a WaitForActiveCooker routine is running
  float stillFor_ = 0;    // seconds stood at the end of the path
  Ref<Truck> targetTruck_;  // the truck last chosen
};

}  // namespace bistro
