// TablePool: the sink through which carriers deliver to a table (or a
// drive-through window). It takes only what the order still asks for: it
// offers itself for any item whose kind of food is still wanted, but accepts
// an item only when its exact Food definition is a line of the order with a
// count left. Each delivery decrements that line in the shared order map.
#pragma once

#include "engine/core/ref.h"
#include "game/customers/order_listener.h"
#include "game/customers/table_link.h"
#include "game/items/item_pool.h"

namespace bistro {

class Table;

class TablePool final : public ItemPool {
  BISTRO_COMPONENT(TablePool)
 public:
  Ref<Table> table;                   // refreshed after a delivery; may be none
  Ref<IOrderListener> orderListener;  // told after a delivery; may be none
  SharedOrderMap orders = std::make_shared<OrderMap>();  // the owner's map, once it has ordered

  TablePool() {
    poolType = PoolType::Sink;
    itemType = ItemType::Cooked;
  }

  template <class V>
  void Fields(V& v) {
    ItemPool::Fields(v);
    v("table", table);
    v("orderListener", orderListener);
  }

  bool CanAddItem(StackItem* item) override;
  bool AddItem(StackItem* item) override;
  // Shares `newOrders` with its owner (none: an empty map of its own).
  void Setup(SharedOrderMap newOrders);
};

}  // namespace bistro
