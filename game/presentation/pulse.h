// Pulse: a uniform scale beat along pulseCurve, one step per frame over
// `frames` frames: once (SinglePulse: coins arriving, the player model,
// upgrade pads) or for ever (StartPulsing, or by itself with autoStartPulsing).
#pragma once

#include "engine/core/component.h"
#include "game/presentation/animation_curve.h"

namespace bistro {

class Pulse final : public Component {
  BISTRO_COMPONENT(Pulse)

 public:
  AnimationCurve pulseCurve = AnimationCurve::Linear({{0, 1}, {0.5f, 1.2f}, {1, 1}});
  int frames = 12;
  bool autoStartPulsing = false;

  template <class V>
  void Fields(V& v) {
    v("pulseCurve", pulseCurve);
    v("frames", frames);
    v("autoStartPulsing", autoStartPulsing);
  }

  void SinglePulse();
  void StartPulsing();

  void OnEnable() override;

 private:
  Routine SinglePulseRoutine();
  Routine PulsingRoutine();
  void ApplyStep(int i);
};

}  // namespace bistro
