// ItemsCount: the carried-items panel of the main character. One widget
// counts every raw item; each cooked dish group (the item object's name
// without its copy number) gets its own widget while it is in the pile.
#pragma once

#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/items/item_count.h"
#include "game/items/stack.h"

namespace bistro {

class ItemsCount final : public Component {
  BISTRO_COMPONENT(ItemsCount)
 public:
  Ref<ItemCount> rawCount;
  Ref<ItemCount> itemCountPrefab;  // template of one dish widget
  Ref<GameObject> gemCount;        // shown only with the gems-interface switch

  std::map<std::string, Ref<ItemCount>> itemCounts;  // dish group -> its widget

  template <class V>
  void Fields(V& v) {
    v("rawCount", rawCount);
    v("itemCountPrefab", itemCountPrefab, kTemplate);
    v("gemCount", gemCount);
  }

  void Start() override;

  void SetRawCount(int count);
  void SetItemCount(const std::string& itemName, int count, GameObject* itemGo);
  void UpdateItemsCount(Stack* stack);
  // "Burger (3)" -> "Burger": every copy of one template falls in one group.
  static std::string TrimNumbers(const std::string& name);
};

}  // namespace bistro
