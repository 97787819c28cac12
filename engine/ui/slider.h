// Slider: a value between minValue and maxValue shown by a fill rectangle
// (anchored from the start edge to the value's fraction; a Filled image there
// gets the fraction as its fillAmount instead) and an optional handle. A touch
// on it sets the value from the touch position when it is interactable.
// Writing `value` directly is clamped and shown at the next layout without
// telling anyone; SetValue tells onValueChanged when the value changes.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/field_json_fwd.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace bistro::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public IDragHandler {
  BISTRO_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("value", value);
    v("wholeNumbers", wholeNumbers);
    v("direction", direction);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
  }

  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;  // 0..1 between min and max (0 when they are equal)
  void SetNormalizedValue(float n);

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 protected:
  void UpdateVisuals() override;

 private:
  float Clamped(float v) const;
  void SetFromPointer(const Vector2& screenPoint);
};

}  // namespace bistro::ui

namespace bistro {
template <>
struct EnumNames<ui::SliderDirection> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::SliderDirection, const char*>>& Table();
};
}  // namespace bistro
