// Toggle: a tap flips isOn and tells onValueChanged; its `graphic` (the check
// mark) is shown only while isOn. Writing isOn directly changes the look but
// tells nobody; SetIsOn tells the listeners when the value changes.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace bistro::ui {

class Toggle final : public Selectable, public IPointerClickHandler {
  BISTRO_COMPONENT(Toggle)
 public:
  bool isOn = true;
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("isOn", isOn);
    v("graphic", graphic);
  }

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(const PointerEventData&) override;

 protected:
  void UpdateVisuals() override;
};

}  // namespace bistro::ui
