// UnlockEnabler: arms an unlock pad when its own object becomes active. Placed
// inside another pad's guarded object, it arms its pad when that pad unlocks
// (the level exit's pad is armed this way).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace bistro {

class UnlockArea;

class UnlockEnabler final : public Component {
  BISTRO_COMPONENT(UnlockEnabler)
 public:
  Ref<UnlockArea> unlockArea;

  template <class V>
  void Fields(V& v) {
    v("unlockArea", unlockArea);
  }

  void OnEnable() override;
};

}  // namespace bistro
