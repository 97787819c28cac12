// ScaleIn: makes an object pop into view, from zero to its own scale.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/tween_handle.h"

namespace bistro {

class ScaleIn final : public Component {
  BISTRO_COMPONENT(ScaleIn)

 public:
  float delay = 0;
  float duration = 1;
  bool linearEase = false;       // otherwise out-back
  Vector3 startScale{1, 1, 1};   // replaced at creation by the object's own scale
  bool scaleInOnEnable = false;  // grows each time it is enabled, shrinks to zero when disabled
  bool scaleInInstant = false;
  bool hideOnAwake = false;

  template <class V>
  void Fields(V& v) {
    v("delay", delay, kNonNegative);
    v("duration", duration, kNonNegative);
    v("linearEase", linearEase);
    v("startScale", startScale);
    v("scaleInOnEnable", scaleInOnEnable);
    v("scaleInInstant", scaleInInstant);
    v("hideOnAwake", hideOnAwake);
  }

  void StartScaling();
  void ScaleInInstant();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DelayedStartScaling();
  tween::Tween scaleTween_;  // the grow tween this made; StartScaling stops it
};

}  // namespace bistro
