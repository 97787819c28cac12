/*
 * Turns skin calls into an animator state, a playback speed and prop visibility. Unset references
 * are skipped, so a model may lack any of these parts.
 */
#include "game/items/cook_skin.h"

#include "engine/core/component_impl.h"

namespace bistro {

void CookSkin::Pose(int state, float speed) {
  Animator* a = animator.Get();
  if (!a) return;
  a->SetInteger(kState, state);
  // Animator speed persists between poses: Walk(2) leaves 2 * 0.55 = 1.1, which Idle puts back to
  // 1.
  a->speed = speed;
}

void CookSkin::ShowSkates(bool shown) {
  for (const Ref<RollerSkate>& skate : {leftRollerSkate, rightRollerSkate})
    if (RollerSkate* s = skate.Get()) s->gameObject().SetActive(shown);
}

void CookSkin::SetRollerSkateLevel(int level) {
  for (const Ref<RollerSkate>& skate : {leftRollerSkate, rightRollerSkate})
    if (RollerSkate* s = skate.Get()) s->SetLevel(level);
}

void CookSkin::ShowMagnet(bool shown) {
  if (GameObject* m = magnet.Get()) m->SetActive(shown);
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::CookSkin)
