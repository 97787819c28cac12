/*
 * Adds the eleven component types for items, piles, pools, counters, the bin and the carrier to
 * the caller's registry. ItemsCount and ItemCount are two separate types, one letter apart, and
 * each has its own line.
 */
#include "game/items/food.h"
#include "game/items/food_linker.h"
#include "game/items/garbage_can.h"
#include "game/items/item_count.h"
#include "game/items/item_pool.h"
#include "game/items/items_count.h"
#include "game/items/player.h"
#include "game/items/single_stack.h"
#include "game/items/stack.h"
#include "game/items/stack_count.h"
#include "game/items/stack_item.h"
#include "game/register.h"

namespace bistro {

void RegisterItemsComponents(ComponentRegistry& r) {
  r.Add<StackItem>();
  r.Add<Food>();
  r.Add<FoodLinker>();
  r.Add<Stack>();
  r.Add<SingleStack>();
  r.Add<StackCount>();
  r.Add<ItemPool>();
  r.Add<ItemsCount>();
  r.Add<ItemCount>();
  r.Add<GarbageCan>();
  r.Add<Player>();
}

}  // namespace bistro
