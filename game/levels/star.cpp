#include "game/levels/star.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/easing.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/levels/star_manager.h"

namespace bistro {

void Star::Start() {
  startScale = transform().localScale();
  Invoke("Collect", Random::Range(0.0f, kMaxDelay), &Star::Collect);
}

void Star::Collect() {
  if (collected) return;
  collected = true;
  Camera* cam = Camera::Main(world());
  const StarManager* stars = StarManager::Instance.Get();
  Transform* target = stars ? stars->starMoveTo.Get() : nullptr;
  if (!cam || !target) {
    world().Destroy(&gameObject());
    return;
  }
  const Vector2 screenSize{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  Vector2 onScreen;
  if (auto* rect = target->gameObject().GetComponent<ui::RectTransform>()) {
    onScreen = rect->screenRect().center();
  } else {
    const Vector3 p = cam->WorldToScreenPoint(target->position(), screenSize);
    onScreen = {p.x, p.y};
  }
  Transform& camera = cam->transform();
  transform().SetParent(&camera, true);
  // Along the ray at the token's own distance (never inside the near plane): it keeps its size on the
  // screen as it flies, where a point a unit away would fill the view at the camera's distance.
  const float depth = std::max(cam->nearClipPlane + kNearMargin, math::Magnitude(transform().position() - camera.position()));
  const Vector3 aim = camera.InverseTransformPoint(cam->ScreenPointToRay(onScreen, screenSize).GetPoint(depth));
  GameObject* self = &gameObject();
  tween::LocalMove(transform(), aim, kFlightSeconds).SetEase(Ease::InCubic).OnComplete([self] {
    self->world().Destroy(self);
  });
  tween::NewSequence(gameObject())
      .Append(tween::Scale(transform(), startScale * 2.0f, kSwellSeconds).SetEase(Ease::InExpo))
      .Append(tween::Scale(transform(), startScale * 1.2f, kSettleSeconds));
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Star)
