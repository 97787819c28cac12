// Image: a sprite (or a plain rectangle) in the graphic's colour. Filled images
// show only `fillAmount` of themselves: Horizontal from the left (fillOrigin 0)
// or the right (1); Vertical from the bottom (0) or the top (1); Radial360 a pie
// starting at the bottom (0), right (1), top (2) or left (3), clockwise or not.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/field_json_fwd.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace bistro::ui {

enum class ImageType { Simple, Sliced, Filled };  // Sliced draws as Simple: sprites are shapes that scale cleanly
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image final : public Graphic {
  BISTRO_COMPONENT(Image)
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;  // 0..1, used when type is Filled
  bool fillClockwise = true;
  bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle, centred

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("sprite", sprite);
    v("imageType", type);  // "type" names the component in files
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("fillClockwise", fillClockwise);
    v("preserveAspect", preserveAspect);
  }

  // Sizes the rectangle to the sprite's own size (a registry entry's "size").
  void SetNativeSize();
};

}  // namespace bistro::ui

namespace bistro {
template <>
struct EnumNames<ui::ImageType> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::ImageType, const char*>>& Table();
};
template <>
struct EnumNames<ui::FillMethod> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ui::FillMethod, const char*>>& Table();
};
}  // namespace bistro
