// Where text (or a layout group's children) sits inside a rectangle.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/field_json_fwd.h"

namespace bistro::ui {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// 0, 0.5 or 1 from the left; 0, 0.5 or 1 from the top.
inline float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
inline float VerticalFractionFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace bistro::ui

namespace bistro {
template <>
struct EnumNames<ui::TextAnchor> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::TextAnchor, const char*>>& Table();
};
}  // namespace bistro
