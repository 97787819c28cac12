/*
 * Checks interactability at the moment of the click, before any listener runs.
 */
#include "engine/ui/button.h"

namespace bistro::ui {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace bistro::ui
