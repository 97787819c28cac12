/*
 * Follows a target with a camera, moving it before turning it because the look direction is
 * measured from the new position.
 */
#include "game/monetization/booster_cam.h"

#include "engine/core/component_impl.h"

namespace bistro {

void BoosterCam::LateUpdate() {
  Transform* t = target.Get();
  if (!t) return;
  transform().SetPosition(t->position() + offset);
  transform().SetRotation(math::LookRotation(t->position() - transform().position()));
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::BoosterCam)
