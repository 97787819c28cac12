/*
 * Runs the onClick listeners of an interactable button, then reports each pointer click, refused
 * ones included, to onAnyTap.
 */
#include "engine/ui/button.h"

#include "engine/core/component_impl.h"

namespace bistro::ui {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEventData&) {
  const bool taken = Click();
  if (onAnyTap) onAnyTap(taken);
}

}  // namespace bistro::ui

BISTRO_COMPONENT_IMPL(bistro::ui::Button)
