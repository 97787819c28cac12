// HorizontalLayoutGroup and VerticalLayoutGroup: children in a row (left to
// right) or a column (top to bottom), `spacing` apart, inside the padding.
//
// Along the row a child keeps its own length unless childControlWidth (Height
// for a column) sets it: to its preferred length, shrunk in proportion when they
// do not all fit. With childForceExpand the room left over goes to the children
// in equal shares (their lengths when controlled, otherwise the gaps they sit
// in); without it the row is aligned by childAlignment. Across the row a
// controlled child fills the padded height when force-expanded, else takes its
// preferred height; an uncontrolled one keeps its height and is aligned.
#pragma once

#include "engine/ui/layout_group.h"

namespace bistro::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  template <class V>
  void Fields(V& v) {
    LayoutGroup::Fields(v);
    v("spacing", spacing);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
    v("reverseArrangement", reverseArrangement);
  }

 protected:
  void ArrangeAlong(bool vertical, const Vector2& size, const std::vector<LayoutChild>& children);
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  BISTRO_COMPONENT(HorizontalLayoutGroup)
 public:
  template <class V>
  void Fields(V& v) {
    HorizontalOrVerticalLayoutGroup::Fields(v);
  }
  void Arrange(const Vector2& size, const std::vector<LayoutChild>& children) override {
    ArrangeAlong(false, size, children);
  }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  BISTRO_COMPONENT(VerticalLayoutGroup)
 public:
  template <class V>
  void Fields(V& v) {
    HorizontalOrVerticalLayoutGroup::Fields(v);
  }
  void Arrange(const Vector2& size, const std::vector<LayoutChild>& children) override {
    ArrangeAlong(true, size, children);
  }
};

}  // namespace bistro::ui
