// Food: one dish or drink on the menu. Orders count Food references; an item
// template names the Food it fulfils through its FoodLinker.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"
#include "game/items/item_type.h"

namespace bistro {

class Food final : public Component {
  BISTRO_COMPONENT(Food)
 public:
  ui::Sprite icon;
  FoodType foodType = FoodType::Burger;
  Ref<GameObject> prefab;  // the item template a station spawns for it

  template <class V>
  void Fields(V& v) {
    v("icon", icon);
    v("foodType", foodType);
    v("prefab", prefab, kTemplate);
  }
};

}  // namespace bistro
