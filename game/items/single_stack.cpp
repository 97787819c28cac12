/*
 * Computes item positions in a one-column pile by adding up item heights.
 */
#include "game/items/single_stack.h"

#include "engine/core/component_impl.h"

namespace bistro {

Vector3 SingleStack::GetPos(int n) const {
  float y = 0;
  for (int i = 0; i < n && i < Count(); ++i)
    if (StackItem* item = ItemAt(i)) y += item->height;
  return {0, y, 0};
}

Vector3 SingleStack::SlotAbove(int n, const Vector3& below) const {
  // With no item below n in the pile, the full sum answers; a slot whose item is gone adds no
  // height.
  if (n <= 0 || n > Count()) return GetPos(n);
  const StackItem* item = ItemAt(n - 1);
  return {0, below.y + (item ? item->height : 0.0f), 0};
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::SingleStack)
