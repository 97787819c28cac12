// GridLayoutGroup: children in cells of cellSize with spacing between them,
// filled from startCorner along startAxis. The number of columns (or rows) is
// fixed by the constraint, or as many as fit. The block of cells is aligned by
// childAlignment inside the padded rectangle.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/field_json_fwd.h"
#include "engine/ui/layout_group.h"

namespace bistro::ui {

class GridLayoutGroup final : public LayoutGroup {
  BISTRO_COMPONENT(GridLayoutGroup)
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  template <class V>
  void Fields(V& v) {
    LayoutGroup::Fields(v);
    v("cellSize", cellSize, kNonNegative);
    v("spacing", spacing);
    v("startCorner", startCorner);
    v("startAxis", startAxis);
    v("constraint", constraint);
    v("constraintCount", constraintCount, kNonNegative);
  }

  void Arrange(const Vector2& size, const std::vector<LayoutChild>& children) override;
  bool usesPreferredSizes() const override { return false; }
};

}  // namespace bistro::ui

namespace bistro {
template <>
struct EnumNames<ui::GridLayoutGroup::Corner> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::GridLayoutGroup::Corner, const char*>>& Table();
};
template <>
struct EnumNames<ui::GridLayoutGroup::Axis> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::GridLayoutGroup::Axis, const char*>>& Table();
};
template <>
struct EnumNames<ui::GridLayoutGroup::Constraint> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::GridLayoutGroup::Constraint, const char*>>& Table();
};
}  // namespace bistro
