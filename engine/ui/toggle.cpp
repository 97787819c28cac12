/*
 * Stores the new value, then shows or hides the check mark, then calls the listeners, so a
 * listener already sees the new state; setting an equal value calls none.
 */
#include "engine/ui/toggle.h"

#include "engine/core/component_impl.h"

namespace bistro::ui {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  UpdateVisuals();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  UpdateVisuals();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::UpdateVisuals() {
  if (Graphic* g = graphic.Get()) g->shown_ = isOn ? 1.0f : 0.0f;
}

}  // namespace bistro::ui

BISTRO_COMPONENT_IMPL(bistro::ui::Toggle)
