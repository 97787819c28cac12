// NoAdsSideButton: the button at the screen's side that offers to remove the
// adverts. A tap opens the shop (when there is one). Flash() draws the eye to
// it after an interstitial: three pulses to 1.35 times its size and back, each
// way 0.5 s (in-sine out, out-sine back). Instance is the one in the scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/math/math.h"

namespace bistro {

class NoAdsSideButton final : public Component {
  BISTRO_COMPONENT(NoAdsSideButton)
 public:
  static constexpr float kFlashScale = 1.35f;
  static constexpr float kFlashHalfPulse = 0.5f;
  static constexpr int kFlashPulses = 3;

  static inline Ref<NoAdsSideButton> Instance;
  BISTRO_STATIC_RESET(NoAdsSideButton::Instance, Scene);

  Vector3 startLocalPos;  // its local position at start

  template <class V>
  void Fields(V&) {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Flash();
  void Click();
};

}  // namespace bistro
