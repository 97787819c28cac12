/*
 * Passes hit tests to the UiSystem, limited to the canvas on the same object, and appends what it
 * finds, so hits gathered earlier from other raycasters stay in front.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace bistro::ui {

void GraphicRaycaster::Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) const {
  // A disabled raycaster, or one without a Canvas, leaves the list untouched.
  if (!isActiveAndEnabled()) return;
  const Canvas* canvas = GetComponent<Canvas>();
  if (!canvas) return;
  auto hits = world().GetSystem<UiSystem>().Raycast(screenPoint, canvas);
  results.insert(results.end(), hits.begin(), hits.end());
}

std::vector<RaycastResult> GraphicRaycaster::Raycast(const Vector2& screenPoint) const {
  std::vector<RaycastResult> out;
  Raycast(screenPoint, out);
  return out;
}

}  // namespace bistro::ui

BISTRO_COMPONENT_IMPL(bistro::ui::GraphicRaycaster)
