// Player: the carrier. Every agent that carries a pile has one: the main
// character, the waiter and the unloading helper. A carrier never calls a
// station: while it stands in a station's trigger volume, each physics step's
// stay call runs one decision against that volume, first match wins:
//   1. an ad on screen: nothing at all;
//   2. an ItemPool (while canPickup): the item exchange, one item per pickupDelay;
//   3. main character only, a coin sink it is buying from: the coin pour
//      (defined with the wallets, player_buying.cpp);
//   4. a GarbageCan: the pile is dumped top first, one item per pickupDelay;
// and every such call ends with the feedback and ad step (carrier_feedback.h).
//
// The rhythm timers count physics time and run only in the volumes that use
// them: with a step s an exchange happens on the first due call and then every
// ceil(pickupDelay / s) steps. Standing in two pools counts the shared timer
// down twice per step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/countdown.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "game/items/humanoid_animation_control_link.h"
#include "game/items/items_count.h"
#include "game/items/stack.h"

namespace bistro {

class ItemPool;
class GarbageCan;
class ICoinCollector;

class Player final : public Component {
  BISTRO_COMPONENT(Player)
 public:
  Ref<Stack> stack;                                        // its maxNumItems is the carrying capacity
  Ref<GameObject> maxIndicator;                            // shown above a full pile; may be absent
  Ref<IHumanoidAnimationControl> humanoidAnimationControl;  // receives the carry pose
  Ref<ItemsCount> itemsCount;                              // the carried-items panel; main character only
  Ref<GameObject> spendCoinPrefab;                         // the coin that flies into a coin sink
  float pickupDelay = 0.15f;  // between two exchanges, and between two dumps
  double pickupTimer = 0;     // to the next exchange
  float unlockDelay = 0.14f;
  float spedUpUnlockDelay = 0.14f;
  float coinsPerFrame = 1;
  double unlockTimer = 0;
  double dumpTimer = 0;       // to the next dump
  bool isBuying = false;
  Ref<GameObject> buyingFrom;
  bool isMainPlayer = false;
  bool adTrigger = false;     // raised by this step's action, consumed by the feedback step
  bool hapticTrigger = false;
  bool canShowAd = true;
  bool canUseCoin = false;
  bool pickupTrigger = false;
  bool dropTrigger = false;
  bool buyingTrigger = false;
  bool canPickup = true;      // false: item pools are ignored (the waiter switches it)
  bool adConditionsMet = false;

  template <class V>
  void Fields(V& v) {
    v("stack", stack);
    v("maxIndicator", maxIndicator);
    v("humanoidAnimationControl", humanoidAnimationControl);
    v("itemsCount", itemsCount);
    v("spendCoinPrefab", spendCoinPrefab, kTemplate);
    v("pickupDelay", pickupDelay, kNonNegative);
    v("pickupTimer", pickupTimer);
    v("unlockDelay", unlockDelay, kNonNegative);
    v("spedUpUnlockDelay", spedUpUnlockDelay, kNonNegative);
    v("coinsPerFrame", coinsPerFrame, kNonNegative);
    v("unlockTimer", unlockTimer);
    v("dumpTimer", dumpTimer);
    v("isBuying", isBuying);
    v("buyingFrom", buyingFrom);
    v("isMainPlayer", isMainPlayer);
    v("adTrigger", adTrigger);
    v("hapticTrigger", hapticTrigger);
    v("canShowAd", canShowAd);
    v("canUseCoin", canUseCoin);
    v("pickupTrigger", pickupTrigger);
    v("dropTrigger", dropTrigger);
    v("buyingTrigger", buyingTrigger);
    v("canPickup", canPickup);
    v("adConditionsMet", adConditionsMet);
  }

  static constexpr const char* kCarriedLayer = "PlayerBones";  // carried items move to this layer
  static constexpr float kIndicatorLift = 0.75f;              // marker height above the top item

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // One stay call's decision and action (2 to 4 above), without the ad check
  // and the feedback step around it: the flags it raised are still set after it.
  void Act(Collider& other);

  void SetCanPickup(bool value) { canPickup = value; }
  void UpdateItemsCount(Stack* pile);
  // The carry pose from scratch: an empty pile frees the arms, any other holds.
  void SetHumanoidAnimationControl();
  // After one exchange: exactly one item starts the hold, none ends it.
  void UpdateHumanoidAnimationControl();
  void MyInterstitialCompleteCallback();  // a "playerTriggerStay" request ended

  // A rhythm timer is due once it has run out (countdown::Over).
  static bool TimerDue(double timer) { return countdown::Over(timer); }

 private:
  void ExchangeWith(ItemPool& pool);
  void TakeFrom(ItemPool& pool, Stack& pile);
  void SwapAt(ItemPool& pool, Stack& pile, ItemType give);
  void GiveTo(ItemPool& pool, Stack& pile);
  void DumpInto(GarbageCan& bin);
  void MoveToCarriedLayer(StackItem& item);
  void Refresh(Stack& pile);

  // The buying branch: entering, leaving and pouring into coin sinks.
  void BuyingEnter(GameObject& volume);
  void BuyingExit(GameObject& volume);
  void Pour(ICoinCollector& sink, GameObject& sinkObject);
  void FlyCoinTo(GameObject& sinkObject);
};

}  // namespace bistro
