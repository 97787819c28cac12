/*
 * Moves the badge to its table's place on the screen in each LateUpdate. The table's point is
 * projected to pixels, divided by the canvas scale to get canvas units, offset, and then clamped
 * so that the badge stays inside the safe area. Position changes no state, so it can be worked out
 * for any camera and screen size.
 */
#include "game/customers/patience_badge_placement.h"

#include <algorithm>

#include "engine/core/component_impl.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace bistro {

Vector2 PatienceBadgePlacement::Position(const Camera& camera, const Vector2& screen, const Vector2& canvasSize,
                                         float scale) const {
  const CustomerPatienceUI* shown = badge.Get();
  const Transform* table = shown ? shown->target.Get() : nullptr;
  const Vector2 middle = canvasSize * 0.5f;
  // Without a target table, or with an unusable scale, the badge goes to the middle of the canvas.
  if (!table || scale <= 0) return middle;
  Vector3 s = camera.WorldToScreenPoint(table->position() + worldOffset, screen);
  Vector2 at = Vector2(s.x, s.y) / scale + screenOffset;
  if (!camera.orthographic && s.z <= camera.nearClipPlane) {
    // Behind the camera: the projection is mirrored; send it to the bottom edge, on its side.
    at = {canvasSize.x - at.x, -1};
  }
  // The whole badge stays inside the safe area.
  const auto* rt = GetComponent<ui::RectTransform>();
  const Vector2 half = rt ? rt->sizeDelta * 0.5f : Vector2(0, 0);
  // std::clamp needs its low bound not above its high one. A badge 100 wide on a canvas 100 wide
  // with margins of 8 gives left 58 and 42 for the right, which the max raises to 58.
  const float left = safeArea.x + half.x, right = std::max(left, canvasSize.x - safeArea.y - half.x);
  const float bottom = safeArea.w + half.y, top = std::max(bottom, canvasSize.y - safeArea.z - half.y);
  return {std::clamp(at.x, left, right), std::clamp(at.y, bottom, top)};
}

void PatienceBadgePlacement::LateUpdate() {
  auto* rt = GetComponent<ui::RectTransform>();
  if (!camera_ || !camera_->enabled()) camera_ = Camera::Main(world());
  const Camera* camera = camera_.Get();
  ui::Canvas* canvas = nullptr;
  for (Transform* t = &transform(); t && !canvas; t = t->parent()) canvas = t->gameObject().GetComponent<ui::Canvas>();
  if (!rt || !camera || !canvas) return;
  const Vector2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  rt->SetAnchoredPosition(Position(*camera, screen, canvas->rootCanvas()->canvasSize(), canvas->rootCanvas()->scaleFactor()));
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::PatienceBadgePlacement)
