/*
 * Tracks whether a touch holds a control down and tints its target graphic to match. A press
 * counts only if the control is interactable when it lands; the release then picks the normal or
 * disabled colour from the state at that moment.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace bistro::ui {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
      if (!g->interactable) return false;
      // This group's own flag has been checked by now; a blocked group further up no longer
      // matters.
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return gameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  if (Graphic* g = target()) g->tint_ = pressedColor;  // seen at once, not only at the next layout
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // A press that was refused left pressed_ false, so its release leaves the tint alone.
  if (!pressed_) return;
  pressed_ = false;
  if (Graphic* g = target()) g->tint_ = IsInteractable() ? normalColor : disabledColor;
}

void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = target()) g->tint_ = Color{1, 1, 1, 1};
}

}  // namespace bistro::ui
