/*
 * Grows an object from zero to the scale it had when created. StartScaling resets to zero, then
 * either jumps to full size or waits out the delay before DelayedStartScaling starts the tween.
 */
#include "game/presentation/scale_in.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace bistro {

void ScaleIn::Awake() {
  // Read before the hide below; afterwards it would record zero as the target.
  startScale = transform().localScale();
  if (hideOnAwake) transform().SetLocalScale(math::kZero);
}

void ScaleIn::OnEnable() {
  if (scaleInOnEnable) StartScaling();
}

void ScaleIn::OnDisable() {
  if (scaleInOnEnable) transform().SetLocalScale(math::kZero);
}

void ScaleIn::StartScaling() {
  scaleTween_.Kill();
  transform().SetLocalScale(math::kZero);
  if (scaleInInstant)
    ScaleInInstant();
  else
    Invoke("DelayedStartScaling", delay, &ScaleIn::DelayedStartScaling);
}

void ScaleIn::ScaleInInstant() { transform().SetLocalScale(startScale); }

void ScaleIn::DelayedStartScaling() {
  scaleTween_ = tween::Scale(transform(), startScale, duration).SetEase(linearEase ? Ease::Linear : Ease::OutBack);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ScaleIn)
