// ITable: anything that takes orders and pays coins — dining tables, the VIP
// table and drive-throughs. Coins tell their payer through it, waiters read
// what is still to deliver, and the level registry holds tables as Ref<ITable>.
//
// OrderMap: what is still to be delivered, the exact Food definition to a
// count. One map object is shared by a station and its pool (held through a
// std::shared_ptr on both sides), so every delivery decrements it in place.
// Keys are ordered by object id, which stays fixed for the key's lifetime and
// beyond, so a destroyed Food never reorders or corrupts the map.
#pragma once

#include <map>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/economy/coin_collect_reporter.h"

namespace bistro {

class Food;

struct FoodRefLess {
  bool operator()(const Ref<Food>& a, const Ref<Food>& b) const {
    const ObjectId x = a.id(), y = b.id();
    return x.index != y.index ? x.index < y.index : x.generation < y.generation;
  }
};

using OrderMap = std::map<Ref<Food>, int, FoodRefLess>;
using SharedOrderMap = std::shared_ptr<OrderMap>;

// Every station that takes orders overrides all four; the defaults (nothing
// ordered, nothing shown, nothing counted) only let stand-ins leave out what
// they do not need.
class ITable : public ICoinCollectReporter {
 public:
  ~ITable() override = default;
  // What is still to be delivered.
  virtual OrderMap& GetOrders() { return noOrders_; }
  // Refreshes the order display.
  virtual void UpdateUI() {}
  // One coin of this payer's last payment has been collected.
  void ReportCoinCollected() override {}
  // The station's scene object.
  virtual GameObject* GetGameObject() {
    auto* self = dynamic_cast<Component*>(this);
    return self ? &self->gameObject() : nullptr;
  }

 private:
  OrderMap noOrders_;
};

}  // namespace bistro
