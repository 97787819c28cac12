// ItemPool: a station's exchange point, backed by a Stack. Carriers take from
// a Source and give to a Sink, only items of the pool's kind. Derived pools
// (tables, the drive-through) apply their order rules by overriding AddItem,
// TakeItem and CanAddItem.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/items/item_type.h"
#include "game/items/stack.h"

namespace bistro {

enum class PoolType : int32_t { Source = 0, Sink = 1 };

template <>
struct EnumNames<PoolType> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<PoolType, const char*>>& Table();
};

class ItemPool : public Component {
  BISTRO_COMPONENT(ItemPool)
 public:
  PoolType poolType = PoolType::Source;
  ItemType itemType = ItemType::Raw;
  Ref<Stack> stack;

  template <class V>
  void Fields(V& v) {
    v("poolType", poolType);
    v("itemType", itemType);
    v("stack", stack);
  }

  // A pool without a pile gives nothing and takes nothing.
  virtual bool AddItem(StackItem* item);
  virtual StackItem* TakeItem();
  virtual bool CanAddItem(StackItem* item);

  int Count() const;
  int MaxCount() const;
};

}  // namespace bistro
