// StackItem: the component on every carried object (raw food, cooked food,
// drinks, coin pieces). Items live in the scene; a Stack only holds
// references to them, and whoever takes an item out of play destroys it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/sprite.h"
#include "game/items/item_type.h"

namespace bistro {

class StackItem final : public Component {
  BISTRO_COMPONENT(StackItem)
 public:
  ItemType itemType = ItemType::Raw;
  FoodType foodType = FoodType::Burger;
  ui::Sprite icone;     // counters and order bubbles
  float height = 0.65f;  // own height; only the single-column layout reads it

  Ref<Collider> collider;  // the object's own collider, found at creation

  template <class V>
  void Fields(V& v) {
    v("itemType", itemType);
    v("foodType", foodType);
    v("icone", icone);
    v("height", height, kNonNegative);
  }

  void Awake() override;

  void DisableCollider();
  void EnableCollider();
  void DelayedEnableCollider(float delay);

  // The move into its slot that the last layout of its pile started: where from, where to,
  // and the frame and game time it started at.
  tween::Tween layoutTween;
  Vector3 layoutFrom{0, 0, 0};
  Vector3 layoutSlot{0, 0, 0};
  int layoutFrame = -1;
  float layoutTime = 0;
};

}  // namespace bistro
