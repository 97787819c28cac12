/*
 * Lines children up along one axis and fits each of them separately across the other. ArrangeAlong
 * handles both axes in one loop: the cross axis gives every child its own span of the padded
 * rectangle, while the main axis sums all sizes first and then shares out the shortage or surplus.
 * An axis whose size is not controlled only has its positions set.
 */
#include "engine/ui/linear_layout_group.h"

#include "engine/core/component_impl.h"

#include <algorithm>

namespace bistro::ui {
namespace {

struct Sizes {
  float min, preferred, flexible;
};

}  // namespace

void HorizontalOrVerticalLayoutGroup::ArrangeAlong(bool vertical, const Vector2& size,
                                                   const std::vector<LayoutChild>& input) {
  // Works on a copy, so reversing leaves the caller's list in order.
  std::vector<LayoutChild> children = input;
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  const int mainAxis = vertical ? 1 : 0;
  const int n = static_cast<int>(children.size());
  if (n == 0) return;

  for (int axis = 0; axis < 2; ++axis) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    auto sizesOf = [&](const LayoutChild& c) {
      Sizes s{0, 0, 0};
      if (!control) {
        // An uncontrolled child has equal minimum and preferred sizes, so a shortage never shrinks
        // its slot; a controlled one may shrink to zero.
        s.min = s.preferred = c.rect->sizeDelta[axis];
      } else {
        s.preferred = c.preferred[axis];
      }
      if (expand) s.flexible = std::max(s.flexible, 1.0f);
      return s;
    };
    const float alignment = AlignmentOnAxis(axis);

    if (axis != mainAxis) {
      const float inner = size[axis] - PaddingTotal(axis);
      for (const LayoutChild& c : children) {
        Sizes s = sizesOf(c);
        // With 300 inside the padding and a controlled child preferring 80, the span is 80, or 300
        // when expanding. The inner max keeps the upper bound from falling below the lower, which
        // std::clamp requires.
        float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size[axis] : s.preferred));
        float start = StartOffset(axis, required, size);
        if (control)
          SetChildAlongAxis(*c.rect, axis, start, required);
        else
          SetChildAlongAxis(*c.rect, axis, start + (required - c.rect->sizeDelta[axis]) * alignment);
      }
      continue;
    }

    float totalMin = PaddingTotal(axis) + spacing * (n - 1);
    float totalPreferred = totalMin;
    float totalFlexible = 0;
    for (const LayoutChild& c : children) {
      Sizes s = sizesOf(c);
      totalMin += s.min;
      totalPreferred += std::max(s.min, s.preferred);
      totalFlexible += s.flexible;
    }
    float pos = PaddingStart(axis);
    float flexibleShare = 0;
    const float surplus = size[axis] - totalPreferred;
    // At size 500 with 300 preferred, two expanding children get 100 extra each; with none
    // expanding, the whole row is aligned instead.
    if (surplus > 0) {
      if (totalFlexible == 0)
        pos = StartOffset(axis, totalPreferred - PaddingTotal(axis), size);
      else
        flexibleShare = surplus / totalFlexible;
    }
    float minToPreferred = 0;
    // Equal totals would divide by zero, and then there is nothing to shrink. Otherwise two
    // controlled children preferring 150 each in 200, without padding or spacing, get 200 / 300 of
    // that, 100 each.
    if (totalMin != totalPreferred)
      minToPreferred = std::clamp((size[axis] - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    for (const LayoutChild& c : children) {
      Sizes s = sizesOf(c);
      float length = s.min + (std::max(s.min, s.preferred) - s.min) * minToPreferred + s.flexible * flexibleShare;
      if (control)
        SetChildAlongAxis(*c.rect, axis, pos, length);
      else
        SetChildAlongAxis(*c.rect, axis, pos + (length - c.rect->sizeDelta[axis]) * alignment);
      pos += length + spacing;
    }
  }
}

}  // namespace bistro::ui

BISTRO_COMPONENT_IMPL(bistro::ui::HorizontalLayoutGroup)
BISTRO_COMPONENT_IMPL(bistro::ui::VerticalLayoutGroup)
