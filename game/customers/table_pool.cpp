/*
 * Checks a carried item against the shared order, moves it onto the table's pile and counts it
 * off. AddItem refreshes the table and the listener last, so both read the lowered count.
 */
#include "game/customers/table_pool.h"

#include "engine/core/component_impl.h"
#include "game/customers/table.h"
#include "game/items/food.h"
#include "game/items/food_linker.h"

namespace bistro {

bool TablePool::CanAddItem(StackItem* item) {
  if (!item) return false;
  for (const auto& [food, count] : *orders)
    if (const Food* f = food.Get(); f && f->foodType == item->foodType && count >= 1) return true;
  return false;
}

bool TablePool::AddItem(StackItem* item) {
  if (!item) return false;
  const FoodLinker* linker = item->GetComponent<FoodLinker>();
  Food* dish = linker ? linker->food.Get() : nullptr;
  if (!dish) return false;
  auto line = orders->find(Ref<Food>(dish));
  if (line == orders->end() || line->second < 1) return false;
  // The pile must take the item before the count drops, so a refusal leaves the order unchanged. A
  // line of 2 goes to 1, then 0, and stays in the map.
  Stack* pile = stack.Get();
  if (!pile || !pile->AddItem(item)) return false;
  --line->second;
  if (Table* owner = table.Get()) owner->UpdateUI();
  if (IOrderListener* listener = orderListener.Get()) listener->UpdateUI();
  return true;
}

void TablePool::Setup(SharedOrderMap newOrders) { orders = newOrders ? std::move(newOrders) : std::make_shared<OrderMap>(); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::TablePool)
