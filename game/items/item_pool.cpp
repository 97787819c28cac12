/*
 * Forwards a station's exchanges to its linked Stack and holds the name table for PoolType.
 */
#include "game/items/item_pool.h"

#include "engine/core/component_impl.h"

namespace bistro {

const std::vector<std::pair<PoolType, const char*>>& EnumNames<PoolType>::Table() {
  static const std::vector<std::pair<PoolType, const char*>> t = {{PoolType::Source, "Source"},
                                                                   {PoolType::Sink, "Sink"}};
  return t;
}

bool ItemPool::AddItem(StackItem* item) {
  Stack* s = stack.Get();
  return s && s->AddItem(item);
}

StackItem* ItemPool::TakeItem() {
  Stack* s = stack.Get();
  return s ? s->RemoveItemOfType(itemType) : nullptr;
}

// The argument is not looked at; the answer depends on room alone. With maxNumItems 4, a pile of 3
// accepts and a pile of 4 refuses.
bool ItemPool::CanAddItem(StackItem*) {
  Stack* s = stack.Get();
  return s && s->Count() < s->maxNumItems;
}

int ItemPool::Count() const {
  Stack* s = stack.Get();
  return s ? s->Count() : 0;
}

int ItemPool::MaxCount() const {
  Stack* s = stack.Get();
  return s ? s->maxNumItems : 0;
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ItemPool)
