/*
 * Supplies the name tables for the image enums and resizes an image to its registered sprite. A
 * missing rectangle, an empty sprite or an unknown sprite name leaves the size as it was.
 */
#include "engine/ui/image.h"

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_registry.h"

namespace bistro {

const std::vector<std::pair<ui::ImageType, const char*>>& EnumNames<ui::ImageType>::Table() {
  static const std::vector<std::pair<ui::ImageType, const char*>> t = {
      {ui::ImageType::Simple, "Simple"}, {ui::ImageType::Sliced, "Sliced"}, {ui::ImageType::Filled, "Filled"}};
  return t;
}

const std::vector<std::pair<ui::FillMethod, const char*>>& EnumNames<ui::FillMethod>::Table() {
  using ui::FillMethod;
  // A local static is built on the first call and lives until the program ends, so callers may
  // keep the reference.
  static const std::vector<std::pair<FillMethod, const char*>> t = {
      {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial90, "Radial90"},
      {FillMethod::Radial180, "Radial180"},   {FillMethod::Radial360, "Radial360"}};
  return t;
}

namespace ui {

void Image::SetNativeSize() {
  RectTransform* rt = GetComponent<RectTransform>();
  const SpriteDef* def = sprite.empty() ? nullptr : SpriteRegistry::Global().Find(sprite.name);
  if (!rt || !def) return;
  // The anchors are joined at one point first; while they are apart, sizeDelta is added to the
  // stretch between them and would not be the size itself.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = def->size;
}

}  // namespace ui
}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ui::Image)
