// Star: a token that flies from a paying table up to the star bar. A short
// random moment after it appears it is taken under the main camera and flies
// to the point under the bar's star target (StarManager::starMoveTo) at its
// own distance from the camera, swelling and settling on the way; it is gone
// when it lands. Without a camera or a target it is simply gone.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace bistro {

class Star final : public Component {
  BISTRO_COMPONENT(Star)
 public:
  static constexpr float kMaxDelay = 0.3f;
  static constexpr float kFlightSeconds = 1.4f;
  static constexpr float kSwellSeconds = 0.4f;
  static constexpr float kSettleSeconds = 1.0f;
  static constexpr float kNearMargin = 0.5f;  // beyond the camera's near plane

  Vector3 startScale{1, 1, 1};
  bool collected = false;

  template <class V>
  void Fields(V& v) {
    v("startScale", startScale);
    v("collected", collected);
  }

  void Start() override;
  void Collect();
};

}  // namespace bistro
