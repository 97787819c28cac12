// BoosterCam: keeps a preview camera at `offset` from its target, looking at
// it, every frame (the free-upgrade preview of a moving worker).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace bistro {

class BoosterCam final : public Component {
  BISTRO_COMPONENT(BoosterCam)
 public:
  Ref<Transform> target;
  Vector3 offset{-2, 5, -5};

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("offset", offset);
  }

  void LateUpdate() override;
};

}  // namespace bistro
