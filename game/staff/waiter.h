// Waiter: a hired carrier that serves the order-taking stations on its own.
// Its Player does the exchanges; the waiter only steers it (a navigation
// agent on the same object) and switches it: `canPickup` off while choosing,
// the component off while walking, both on once it stands at its target.
//
// The loop: choose the active cooker or drink machine whose ready items best
// match what the stations still want (GoToCooker; stations claimed by another
// waiter are skipped), wait there until the pile is full or the station is
// empty (with nothing carried and nothing at the station, wait there with the
// carrier off and choose again each frame: no station wants an empty load), look for a station that wants the load (IGoToTable: one at random
// among those that want it; parked at the idle spot while nobody wants
// anything; the load is thrown away once something else is wanted and three
// seconds have passed), hand it over, and choose again.
//
// Claims: waiterTargetCookers is shared by every waiter of the process. A
// waiter's claim lasts from its GoToCooker to its next one; claims of
// destroyed stations are dropped at the next choice.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/static_state.h"
#include "engine/math/math.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/customers/table_link.h"
#include "game/economy/upgradable_link.h"
#include "game/items/food.h"
#include "game/items/garbage_can.h"
#include "game/items/player.h"
#include "game/items/stack.h"
#include "game/kitchen/cooker.h"
#include "game/staff/waiter_pickup_link.h"

namespace bistro {

class Waiter final : public Component {
  BISTRO_COMPONENT(Waiter)
 public:
  enum class TargetType : int32_t { Table = 0, Cooker = 1 };

  static constexpr float kStartDelay = 0.25f;       // from enabling to the first choice
  static constexpr float kLoadDistance = 0.25f;     // at a station's "WaiterTarget"
  static constexpr float kRetarget = 0.05f;         // a loading point that moved this far is aimed at again
  static constexpr float kDeliverDistance = 1.75f;  // at an order-taking station
  static constexpr float kSearchPoll = 0.25f;       // between two looks for a station
  static constexpr float kDiscardAfter = 3;         // seconds of looking before an unwanted load goes
  static constexpr float kTableOffset = 0.1f;       // from the station toward the waiter
  static constexpr float kNavSampleDistance = 4;
  static constexpr const char* kSearchRoutine = "IGoToTable";

  std::vector<int> stackUpgradeSizes;  // pile capacity by upgrade index
  std::vector<float> upgradeSpeeds;    // walking speed by upgrade index

  template <class V>
  void Fields(V& v) {
    v("stackUpgradeSizes", stackUpgradeSizes, kNonNegative);
    v("upgradeSpeeds", upgradeSpeeds, kNonNegative);
  }

  // Run-time state, taken at Setup or set by the loop.
  std::vector<Ref<Cooker>> cookers;
  std::vector<Ref<ITable>> tables;             // tables, then drive-throughs
  std::vector<Ref<WaiterPickup>> waiterPickups;  // cookers, then drink machines
  Vector3 target{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                 -std::numeric_limits<float>::infinity()};
  Ref<Player> player;
  Ref<NavMeshAgent> agent;
  Ref<ITable> targetTable;
  Ref<Food> currFood;
  TargetType targetType = TargetType::Cooker;
  Vector3 waitPos{0, 0, 0};
  int lvlNum = 0;
  Ref<IUpgradable> upgradable;
  std::vector<Ref<GarbageCan>> garbageCans;
  Ref<WaiterPickup> currCooker;
  bool waitingForTable = false;

  static inline std::vector<Ref<WaiterPickup>> waiterTargetCookers;
  BISTRO_STATIC_RESET(Waiter::waiterTargetCookers, Scene);

  void OnEnable() override;
  void Start() override;
  void Update() override;

  void Setup();
  void UpdateLevelNum();
  void UpdateTarget(const Vector3& pos);
  void GoToCooker();
  void GoToTable();
  Routine IGoToTable();
  ITable* FindMatchingTable() const;
  OrderMap GetFoodOrdersDict() const;
  std::vector<Food*> GetFoodOrders() const;
  int GetMatchFoodOrderCount(ITable* t) const;
  int GetStackCurrFoodCount(const Stack& stack) const;
  // currFood becomes the dish of the first cooked item of `pile` that some
  // station of the level makes (the load is served by what it holds).
  void FollowLoad(const Stack& pile);

  // The pad's current index, 0 without a pad.
  int CurrentUpgradeIndex() const;
  // Destroys every carried item, top first, and takes each off the pile.
  void DiscardLoad();

 private:
  Vector3 TableDestination(ITable& table) const;
  // Sends the agent to `pos` unless it is already on its way there.
  void WalkTo(const Vector3& pos);
  bool ready_ = false;      // it has an agent and a carrier with a pile
  bool warnedEmpty_ = false;  // "nothing to load from" was logged
  mutable const Object* padObject_ = nullptr;  // upgradable's object when pad_ was found
  mutable IUpgradable* pad_ = nullptr;
};

}  // namespace bistro
