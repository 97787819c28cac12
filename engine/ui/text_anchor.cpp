/*
 * Pairs each of the nine text anchors with its name in a table that is built on the first call and
 * then lives until the program ends, so callers may keep the reference.
 */
#include "engine/ui/text_anchor.h"

namespace bistro {

const std::vector<std::pair<ui::TextAnchor, const char*>>& EnumNames<ui::TextAnchor>::Table() {
  using ui::TextAnchor;
  static const std::vector<std::pair<TextAnchor, const char*>> t = {
      {TextAnchor::UpperLeft, "UpperLeft"},     {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},   {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},     {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
  return t;
}

}  // namespace bistro
