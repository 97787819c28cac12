// Selectable: the base of the controls a touch works (Button, Toggle, Slider).
// While a touch holds it down its target graphic is drawn tinted with
// pressedColor; while it is not interactable (its own flag, its component
// disabled, or a CanvasGroup above with interactable false) with disabledColor.
// A non-interactable control still takes the touch: nothing behind it gets it.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_behaviour.h"

namespace bistro::ui {

class Selectable : public UiBehaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // none: the first graphic on the same object
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }
  UiKind uiKind() const override { return UiKind::Selectable; }

  // The flag, the component's enabled state and every CanvasGroup above.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  Graphic* target() const;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnDisable() override;

 protected:
  friend class UiLayout;
  // Brings the look in line with the state (called by the layout each pass).
  virtual void UpdateVisuals() {}

 private:
  bool pressed_ = false;
};

}  // namespace bistro::ui
