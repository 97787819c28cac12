#include "game/items/single_stack.h"

#include "engine/core/component_impl.h"

namespace bistro {

Vector3 SingleStack::GetPos(int n) const {
  float y = 0;
  for (int i = 0; i < n && i < Count(); ++i)
    if (StackItem* item = ItemAt(i)) y += item->height;
  return {0, y, 0};
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::SingleStack)
