// FoodLinker: on an item template, the Food definition that the item fulfils.
// Stations read it from their item template to know their dish; tables match
// a delivered item to an ordered Food through it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/items/food.h"

namespace bistro {

class FoodLinker final : public Component {
  BISTRO_COMPONENT(FoodLinker)
 public:
  Ref<Food> food;

  template <class V>
  void Fields(V& v) {
    v("food", food, kTemplate);
  }
};

}  // namespace bistro
