// LayoutGroup: places the active children of its object (those with a
// RectTransform, in sibling order) inside its rectangle, before they are laid
// out. It owns their anchors, anchored positions and (where it controls size)
// sizes: what anyone else writes there is overwritten at the next layout.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/ui_behaviour.h"

namespace bistro::ui {

struct LayoutChild {
  RectTransform* rect;
  Vector2 preferred;  // a Text's own size, an Image's sprite size, else zero
};

class LayoutGroup : public UiBehaviour {
 public:
  Vector4 padding{0, 0, 0, 0};  // left, right, top, bottom
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  template <class V>
  void Fields(V& v) {
    v("padding", padding);
    v("childAlignment", childAlignment);
  }
  UiKind uiKind() const override { return UiKind::LayoutGroup; }

  // Places `children` inside a rectangle of `size` (this object's).
  virtual void Arrange(const Vector2& size, const std::vector<LayoutChild>& children) = 0;
  // Whether Arrange reads the children's preferred sizes (measuring text costs).
  virtual bool usesPreferredSizes() const { return true; }

 protected:
  float PaddingStart(int axis) const { return axis == 0 ? padding.x : padding.z; }
  float PaddingTotal(int axis) const { return axis == 0 ? padding.x + padding.y : padding.z + padding.w; }
  float AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
  }
  // Offset from the start edge (left or top) that aligns a block of this size (padding excluded).
  float StartOffset(int axis, float requiredWithoutPadding, const Vector2& size) const;
  // Puts the child `pos` units from the parent's left (axis 0) or top (axis 1) edge, `length` long.
  static void SetChildAlongAxis(RectTransform& rt, int axis, float pos, float length);
  // The same, keeping the child's own length.
  static void SetChildAlongAxis(RectTransform& rt, int axis, float pos) {
    SetChildAlongAxis(rt, axis, pos, rt.sizeDelta[axis]);
  }
};

}  // namespace bistro::ui
