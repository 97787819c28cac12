// Button: calls its onClick listeners when a touch goes down and comes up on it
// while it is interactable. Listeners are added in code (in files a button
// carries only its settings).
#pragma once

#include <functional>

#include "engine/core/static_state.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace bistro::ui {

class Button final : public Selectable, public IPointerClickHandler {
  BISTRO_COMPONENT(Button)
 public:
  UiEvent<> onClick;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
  }

  // What a tap does: the listeners run if the button is interactable. Returns whether they ran.
  bool Click();
  void OnPointerClick(const PointerEventData&) override;

  // Told of every tap on any button, with whether the button took it (the
  // game's click and refusal sounds); a Click() from code is not a tap.
  static inline std::function<void(bool taken)> onAnyTap;
  BISTRO_STATIC_RESET(Button::onAnyTap, World);
};

}  // namespace bistro::ui
