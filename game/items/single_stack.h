// SingleStack: a pile of one column whose items may differ in height; each
// item sits on the sum of the heights of the items below it.
#pragma once

#include "game/items/stack.h"

namespace bistro {

class SingleStack final : public Stack {
  BISTRO_COMPONENT(SingleStack)
 public:
  template <class V>
  void Fields(V& v) {
    Stack::Fields(v);
  }

  Vector3 GetPos(int n) const override;

 protected:
  // The slot below plus the height of the item in it: a layout walks the pile once.
  Vector3 SlotAbove(int n, const Vector3& below) const override;
};

}  // namespace bistro
