/*
 * Turns padding and alignment into offsets, and writes child placement through RectTransform
 * insets.
 */
#include "engine/ui/layout_group.h"

namespace bistro::ui {

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding, const Vector2& size) const {
  float required = requiredWithoutPadding + PaddingTotal(axis);
  float surplus = size[axis] - required;
  // Surplus may be negative: 120 in 100 at fraction 0.5 starts at -10.
  return PaddingStart(axis) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& rt, int axis, float pos, float length) {
  rt.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, length);
}

}  // namespace bistro::ui
