// UpgradeEnabler: arms an upgrade pad when its own object becomes active
// (placed inside something that appears later, e.g. an unlock's guarded object).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/economy/upgradable.h"

namespace bistro {

class UpgradeEnabler final : public Component {
  BISTRO_COMPONENT(UpgradeEnabler)
 public:
  Ref<Upgradable> upgradable;

  template <class V>
  void Fields(V& v) {
    v("upgradable", upgradable);
  }

  void OnEnable() override;
};

}  // namespace bistro
