/*
 * Keeps a slider's value in range, shows it through the anchors of the fill and handle, and turns
 * touches back into values. A press or drag goes through SetFromPointer() to a fraction, then
 * SetNormalizedValue() and SetValue(), which redraws and notifies. UpdateVisuals() clamps again,
 * so a value written straight to the field is corrected there without an event.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace bistro {

const std::vector<std::pair<ui::SliderDirection, const char*>>& EnumNames<ui::SliderDirection>::Table() {
  using ui::SliderDirection;
  static const std::vector<std::pair<SliderDirection, const char*>> t = {
      {SliderDirection::LeftToRight, "LeftToRight"},
      {SliderDirection::RightToLeft, "RightToLeft"},
      {SliderDirection::BottomToTop, "BottomToTop"},
      {SliderDirection::TopToBottom, "TopToBottom"}};
  return t;
}

namespace ui {

float Slider::Clamped(float v) const {
  // NaN and both infinities become minValue, so positive infinity does not end at the maximum.
  if (!std::isfinite(v)) v = minValue;
  // minValue may be the larger one, and std::clamp needs its bounds in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float c = Clamped(v);
  // Compares after clamping, so dragging on past the end raises no further events.
  if (c == value) return;
  value = c;
  // Drawn before the event, so listeners find the fill and handle already in step with the value.
  UpdateVisuals();
  onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clamped(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also works for a range that runs down: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
  return std::clamp((Clamped(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
  value = Clamped(value);
  const float n = normalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (RectTransform* fill = fillRect.Get()) {
    Image* img = fill->gameObject().GetComponent<Image>();
    if (img && img->type == ImageType::Filled) {
      img->fillAmount = n;
      // The fill spans the whole axis here because fillAmount already does the cutting; shortening
      // the anchors too would apply the fraction twice.
      fill->anchorMin[axis] = 0;
      fill->anchorMax[axis] = 1;
    } else if (reversed) {
      // At n = 0.25 the fill covers 0.75 to 1, growing from the far end.
      fill->anchorMin[axis] = 1 - n;
      fill->anchorMax[axis] = 1;
    } else {
      fill->anchorMin[axis] = 0;
      fill->anchorMax[axis] = n;
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    float at = reversed ? 1 - n : n;
    // Equal anchors leave the handle's length on this axis to its sizeDelta.
    handle->anchorMin[axis] = handle->anchorMax[axis] = at;
  }
}

void Slider::SetFromPointer(const Vector2& p) {
  const RectTransform* area = nullptr;
  if (RectTransform* fill = fillRect.Get())
    if (Transform* parent = fill->transform().parent()) area = parent->gameObject().GetComponent<RectTransform>();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  Rect r = area->screenRect();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  float span = horizontal ? r.width : r.height;
  // Avoids dividing by zero when the area has no extent on screen.
  if (span <= 0) return;
  // With the area at x = 100 and 200 wide, a touch at 150 gives 0.25, or 0.75 when reversed.
  // Touches outside are clamped by SetNormalizedValue().
  float n = horizontal ? (p.x - r.x) / span : (p.y - r.y) / span;
  SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
  if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace ui
}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ui::Slider)
