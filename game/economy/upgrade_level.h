// UpgradeLevel: one step of an upgrade pad, on a child of the pad. `root` is
// the whole station in this step's form; `cost` is the price of reaching it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace bistro {

class UpgradeLevel final : public Component {
  BISTRO_COMPONENT(UpgradeLevel)
 public:
  int cost = 0;
  Ref<GameObject> root;

  template <class V>
  void Fields(V& v) {
    v("cost", cost, kNonNegative);
    v("root", root);
  }
};

}  // namespace bistro
