// GraphicRaycaster: makes its canvas answer touches. Only canvases with an
// enabled raycaster (on the canvas's object, or on the root canvas above a
// nested one) are hit-tested; hits are the raycast-target graphics of active
// objects under the point, top first, skipping subtrees whose CanvasGroup does
// not block raycasts. World-space canvases are hit through the projection the
// renderer installs (UiSystem::SetProjection).
#pragma once

#include <vector>

#include "engine/ui/event_data.h"
#include "engine/ui/ui_behaviour.h"

namespace bistro::ui {

class GraphicRaycaster final : public UiBehaviour {
  BISTRO_COMPONENT(GraphicRaycaster)
 public:
  template <class V>
  void Fields(V&) {}
  UiKind uiKind() const override { return UiKind::Raycaster; }

  // Appends the hits in this raycaster's canvas at `screenPoint`, top first.
  void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) const;
  std::vector<RaycastResult> Raycast(const Vector2& screenPoint) const;
};

}  // namespace bistro::ui
