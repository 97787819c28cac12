/*
 * Moves items between the carrier's pile and the station volume it stands in. The stay callback
 * passes the volume to Act, which picks one exchange, pour or dump. These change the Stack, bring
 * the panel and the carry pose up to date and raise trigger flags, which the feedback step at the
 * end of the same stay call works from. Timers are counted down inside the exchange and dump
 * steps, so a volume that reaches neither leaves them as they are.
 */
#include "game/items/player.h"

#include "engine/core/component_impl.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/economy/coin_collector.h"
#include "game/items/carrier_feedback.h"
#include "game/items/garbage_can.h"
#include "game/items/item_pool.h"
#include "game/items/main_player_link.h"
#include "game/monetization/ab_test_manager.h"
#include "game/monetization/zendle_helper.h"

namespace bistro {

void Player::Start() {
  // Derived from the object on every start, so a value loaded into the field does not last.
  isMainPlayer = GetComponent<IMainPlayer>() != nullptr;
  pickupTimer = 0;
  UpdateItemsCount(stack.Get());
}

void Player::Update() {
  GameObject* marker = maxIndicator.Get();
  Stack* pile = stack.Get();
  if (!marker || !pile) return;
  if (!pile->IsFull()) {
    marker->SetActive(false);
    return;
  }
  marker->SetActive(true);
  // Only the height follows the pile; the marker's x and z stay as they were.
  if (StackItem* top = pile->TopItem()) {
    Vector3 p = marker->transform().position();
    p.y = top->transform().position().y + kIndicatorLift;
    marker->transform().SetPosition(p);
  }
}

void Player::OnTriggerEnter(Collider& other) {
  if (!isMainPlayer) return;
  GameObject& volume = other.gameObject();
  BuyingEnter(volume);
  if (volume.GetComponent<ICoinCollector>() || volume.GetComponent<ItemPool>()) {
    adTrigger = false;
    canShowAd = true;
  }
}

void Player::OnTriggerExit(Collider& other) {
  if (!isMainPlayer) return;
  BuyingExit(other.gameObject());
}

void Player::OnTriggerStay(Collider& other) {
  if (ZendleHelper::IsInAd) return;
  Act(other);
  CarrierFeedback::EndOfStay(*this);
}

void Player::Act(Collider& other) {
  GameObject& volume = other.gameObject();
  ItemPool* pool = volume.GetComponent<ItemPool>();
  ICoinCollector* sink = isMainPlayer ? volume.GetComponent<ICoinCollector>() : nullptr;
  // While canPickup is off, a volume with a pool still falls through to the sink and bin checks.
  if (pool && canPickup) {
    ExchangeWith(*pool);
  } else if (sink && isBuying && (!buyingFrom || buyingFrom == &volume) && canUseCoin) {
    Pour(*sink, volume);
  } else if (GarbageCan* bin = volume.GetComponent<GarbageCan>()) {
    DumpInto(*bin);
  }
}

void Player::ExchangeWith(ItemPool& pool) {
  pickupTimer -= Time::fixedDeltaTime;
  if (!countdown::Over(pickupTimer)) return;
  if (Stack* pile = stack.Get()) {
    if (pool.poolType == PoolType::Source) {
      if (pile->Count() < pile->maxNumItems) {
        // TakeFrom relies on this count check: Stack::AddItem refuses an item when the pile is
        // full, and its result is not looked at there.
        TakeFrom(pool, *pile);
      } else if (pile->Count() == pile->maxNumItems && ABTestManager::GameplayFluidity) {
        if (pool.itemType == ItemType::Cooked) SwapAt(pool, *pile, ItemType::Raw);
        if (pool.itemType == ItemType::Raw) SwapAt(pool, *pile, ItemType::Cooked);
      }
    } else if (pool.Count() < pool.MaxCount()) {
      GiveTo(pool, *pile);
    }
  }
  // The wait restarts even when nothing moved, for instance at an empty source. With a delay of
  // 0.15 and a step of 0.02 the next try comes 8 steps later.
  pickupTimer = pickupDelay;
}

void Player::TakeFrom(ItemPool& pool, Stack& pile) {
  StackItem* item = pool.TakeItem();
  if (!item) return;
  pile.AddItem(item);
  // Must follow AddItem, which puts the item on the layer of the pile's base.
  MoveToCarriedLayer(*item);
  Refresh(pile);
  adTrigger = hapticTrigger = pickupTrigger = true;
}

// The carrier's lowest item of kind `give` is exchanged for one from the pool.
// The pool is asked first: its pile may hold only other kinds, and then the
// carrier keeps its item.
void Player::SwapAt(ItemPool& pool, Stack& pile, ItemType give) {
  // Checked before the pool is asked, so the pool does not lose an item when the carrier has
  // nothing to swap.
  if (!pile.HasItemOfType(give)) return;
  StackItem* taken = pool.TakeItem();
  if (!taken) return;
  // The old item leaves first, because a full pile would refuse the new one. The count ends where
  // it began, and the old item is destroyed rather than put into the pool.
  StackItem* given = pile.RemoveBottomItemOfType(give);
  if (given) world().Destroy(&given->gameObject());
  pile.AddItem(taken);
  Refresh(pile);
  MoveToCarriedLayer(*taken);
  adTrigger = hapticTrigger = pickupTrigger = true;
}

void Player::GiveTo(ItemPool& pool, Stack& pile) {
  if (pool.itemType == ItemType::Cooked) {
    // The list runs from the top of the pile down, so the highest cooked item that the pool
    // accepts is given. It is a separate copy, and the loop returns after one removal.
    for (StackItem* item : pile.GetAllOfType(ItemType::Cooked)) {
      if (!pool.CanAddItem(item)) continue;
      pile.RemoveItem(item);
      pool.AddItem(item);
      Refresh(pile);
      adTrigger = hapticTrigger = dropTrigger = true;
      return;
    }
    return;
  }
  // Kinds other than cooked skip the CanAddItem check: the topmost item of the pool's kind goes.
  StackItem* item = pile.RemoveItemOfType(pool.itemType);
  UpdateItemsCount(&pile);
  if (!item) return;
  pool.AddItem(item);
  UpdateHumanoidAnimationControl();
  adTrigger = hapticTrigger = dropTrigger = true;
}

void Player::DumpInto(GarbageCan& bin) {
  dumpTimer -= Time::fixedDeltaTime;
  if (!countdown::Over(dumpTimer)) return;
  Stack* pile = stack.Get();
  if (!pile) return;
  StackItem* item = pile->RemoveTopItem();
  UpdateItemsCount(pile);
  if (!item) return;
  bin.Dump(item);
  // Restarted only after an item was dumped. With an empty pile the timer stays due, so the next
  // item to arrive goes on the first call.
  dumpTimer = pickupDelay;
  if (pile->Count() == 0)
    if (IHumanoidAnimationControl* pose = humanoidAnimationControl.Get()) pose->StopUpperBodyAction();
  hapticTrigger = true;
}

void Player::MoveToCarriedLayer(StackItem& item) {
  const int layer = Layers::NameToLayer(kCarriedLayer);
  // A negative index means the layer name is unknown; the item then keeps its present layer.
  if (layer >= 0) item.gameObject().layer = layer;
}

void Player::Refresh(Stack& pile) {
  UpdateItemsCount(&pile);
  UpdateHumanoidAnimationControl();
}

void Player::UpdateItemsCount(Stack* pile) {
  ItemsCount* panel = itemsCount.Get();
  if (panel && pile) panel->UpdateItemsCount(pile);
}

void Player::SetHumanoidAnimationControl() {
  IHumanoidAnimationControl* pose = humanoidAnimationControl.Get();
  if (!pose) return;
  Stack* pile = stack.Get();
  if (!pile || pile->Count() == 0)
    pose->StopUpperBodyAction();
  else
    pose->Hold();
}

void Player::UpdateHumanoidAnimationControl() {
  IHumanoidAnimationControl* pose = humanoidAnimationControl.Get();
  Stack* pile = stack.Get();
  if (!pose || !pile) return;
  // Counts of two or more leave the pose alone, so this has to run after each single exchange. A
  // pile that went from 0 straight to 2 would not start the hold.
  if (pile->Count() == 1) pose->Hold();
  if (pile->Count() == 0) pose->StopUpperBodyAction();
}

void Player::MyInterstitialCompleteCallback() { CarrierFeedback::InterstitialComplete(*this); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Player)
