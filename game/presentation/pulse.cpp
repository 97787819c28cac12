/*
 * Turns a frame count into positions on a curve and applies the value as a uniform scale, in a
 * single sweep or in endless ones.
 */
#include "game/presentation/pulse.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"

namespace bistro {

void Pulse::ApplyStep(int i) {
  // With 12 frames, step 3 gives t = 0.25, which is scale 1.1 on the default curve.
  float t = frames > 0 ? static_cast<float>(i) / static_cast<float>(frames) : 1.0f;
  float s = pulseCurve.Evaluate(t);
  transform().SetLocalScale(Vector3(s, s, s));
}

void Pulse::SinglePulse() {
  // A new beat replaces one under way and starts from step 0.
  StopCoroutine("SinglePulse");
  StartCoroutine("SinglePulse", SinglePulseRoutine());
}

void Pulse::StartPulsing() {
  StopCoroutine("Pulsing");
  StartCoroutine("Pulsing", PulsingRoutine());
}

void Pulse::OnEnable() {
  if (autoStartPulsing) StartPulsing();
}

Routine Pulse::SinglePulseRoutine() {
  const int last = frames > 0 ? frames : 0;
  for (int i = 0; i <= last; ++i) {
    ApplyStep(i);
    if (i < last) co_await NextFrame{};
  }
}

Routine Pulse::PulsingRoutine() {
  for (;;) {
    // Read again for each sweep, so a changed `frames` takes effect at the next.
    const int last = frames > 0 ? frames : 0;
    for (int i = 0; i <= last; ++i) {
      ApplyStep(i);
      co_await NextFrame{};  // every step takes a frame, so a sweep of no frames cannot spin
    }
  }
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Pulse)
